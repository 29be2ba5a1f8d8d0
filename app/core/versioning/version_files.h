#pragma once
// Reading and writing the files that are versioned, bounded in size, with a typed status.

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <optional>

namespace tessarin::versioning {

// Where the wrapper and the snapshotter say why a file was not versioned.
Q_DECLARE_LOGGING_CATEGORY(lcVersionFiles)

// The wrapper and the snapshotter never read a file larger than this.
inline constexpr qint64 maxVersionedFileBytes = 104'857'600;

// How reading a file for a version went. Only a path that does not exist counts as gone: a
// file that merely could not be read (permissions, a passing error) must never be recorded
// as deleted, and a file that kept changing while it was read is not recorded at all (what
// was read may be a mixture that the file never held).
struct VersionFileRead {
    enum class Status { ok, missing, notRegular, tooLarge, failed, changing };
    Status status = Status::failed;
    QByteArray bytes;
    QString problem; // why there are no bytes, as the end of a sentence; empty when ok
};

// Reads a regular file through the shared bounded reader: opened without blocking, at most
// `limit` bytes, one consistent version. More than `limit` bytes gives tooLarge.
VersionFileRead readFileForVersion(QString const& path, qint64 limit = maxVersionedFileBytes);

// The file's bytes, or none when the path does not exist, is not a regular file, is over
// the limit or cannot be read.
std::optional<QByteArray> readVersionFileBytes(QString const& path);
// The size the file system reports, or none when the path does not exist, is a folder or
// cannot be queried.
std::optional<qint64> versionFileSize(QString const& path);

} // namespace tessarin::versioning
