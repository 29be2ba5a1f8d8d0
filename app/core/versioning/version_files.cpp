#include "app/core/versioning/version_files.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::versioning {

VersionFileRead readFileForVersion(QString const& path, qint64 limit)
{
    using Status = VersionFileRead::Status;
    QByteArray const native = QFile::encodeName(path);
    struct stat before { };
    if (::stat(native.constData(), &before) != 0)
        return { errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::failed, {} };
    if (!S_ISREG(before.st_mode))
        return { Status::notRegular, {} };
    // Non-blocking, so that a FIFO put in the file's place after the check cannot hang us;
    // the descriptor is checked again below.
    int const fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return { errno == ENOENT ? Status::missing : Status::failed, {} };
    struct stat opened { };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return { Status::notRegular, {} };
    }
    QByteArray bytes;
    qint64 const cap = limit + 1;
    bytes.reserve(static_cast<qsizetype>(std::min<qint64>(opened.st_size, cap)));
    char buffer[256 * 1024];
    while (bytes.size() < cap) {
        ssize_t const want = static_cast<ssize_t>(std::min<qint64>(sizeof buffer, cap - bytes.size()));
        ssize_t const got = ::read(fd, buffer, static_cast<size_t>(want));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return { Status::failed, {} };
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    if (bytes.size() > limit)
        return { Status::tooLarge, {} };
    return { Status::ok, std::move(bytes) };
}

std::optional<QByteArray> readVersionFileBytes(QString const& path)
{
    auto read = readFileForVersion(path);
    if (read.status != VersionFileRead::Status::ok)
        return std::nullopt;
    return std::move(read.bytes);
}

std::optional<qint64> versionFileSize(QString const& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    return static_cast<qint64>(info.st_size);
}

} // namespace tessarin::versioning
