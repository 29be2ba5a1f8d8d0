#pragma once

// A local file as the detail panel knows it: its identifier (the path for local files), its
// path and its name. The file explorer builds these; the panel reads them.

#include <QString>

namespace tessarin::detail {

struct FileEntry {
    QString id;
    QString path;
    QString name;

    // The trimmed name when it is not blank, else the part of the path after the last "/"
    // (a query removed).
    QString displayName() const;
    friend bool operator==(FileEntry const&, FileEntry const&) = default;
};

// An entry whose identifier and path are the path, named by the trimmed title when it is not
// blank, else by the path's file name.
FileEntry fileEntryForPath(QString const& path, QString const& title = {});

} // namespace tessarin::detail
