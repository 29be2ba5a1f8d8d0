#pragma once

// The cache of downloaded files: each file is named by the SHA-256 of its URL, under one
// folder. A small stand-in until the download manager owns the folder; it only answers
// whether a file is there, where it is, and stores bytes under a URL.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessarin::net {

class DownloadedFileCache {
public:
    explicit DownloadedFileCache(QString folder);

    // The application's default cache: "downloads" in the cache location.
    static DownloadedFileCache& defaultCache();

    QString path(QString const& url) const;
    bool contains(QString const& url) const;
    // Writes the file next to its place and renames it over; false when that failed.
    bool store(QString const& url, QByteArray const& bytes);

private:
    QString m_folder;
};

} // namespace tessarin::net
