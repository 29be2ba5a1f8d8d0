#pragma once

// Writing and quarantining files the application owns. A write goes to "<name>.tmp" (created
// with mode 0600 before any byte is written, never through a symbolic link), is forced to
// disk and then renamed over "<name>", so a reader finds either the old or the new complete
// file. An unreadable file is moved aside as "<name>.corrupt-<epoch ms>".

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace tessarin::files {

std::expected<void, QString> writeFileAtomically(QString const& path, QByteArray const& bytes);

// Moves `path` aside in its own folder. Gives the new path, or none when the move failed
// (the file then stays where it is).
std::optional<QString> quarantineFile(QString const& path, qint64 epochMs);

} // namespace tessarin::files
