#pragma once
// Reading and writing the files that are versioned, bounded in size, with a typed status.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessarin::versioning {

// The wrapper and the snapshotter never read a file larger than this.
inline constexpr qint64 maxVersionedFileBytes = 104'857'600;

// How reading a file for a version went. Only a path that does not exist counts as gone: a
// file that merely could not be read (permissions, a passing error) must never be recorded
// as deleted.
struct VersionFileRead {
    enum class Status { ok, missing, notRegular, tooLarge, failed };
    Status status = Status::failed;
    QByteArray bytes;
};

// Reads a regular file, opened without blocking, and at most `limit` + 1 bytes of it (so a
// file that grows while it is read, or a device, cannot exhaust memory). More than `limit`
// bytes gives tooLarge.
VersionFileRead readFileForVersion(QString const& path, qint64 limit = maxVersionedFileBytes);

// The file's bytes, or none when the path does not exist, is not a regular file, is over
// the limit or cannot be read.
std::optional<QByteArray> readVersionFileBytes(QString const& path);
// The size the file system reports, or none when the path does not exist, is a folder or
// cannot be queried.
std::optional<qint64> versionFileSize(QString const& path);

} // namespace tessarin::versioning
