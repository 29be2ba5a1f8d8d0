#include "app/platform/files/owned_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::files {

namespace {

    QString systemError(char const* what, QString const& path)
    {
        return QStringLiteral("%1 %2: %3")
            .arg(QString::fromLatin1(what), path, QString::fromLocal8Bit(std::strerror(errno)));
    }

    bool writeAll(int fd, QByteArray const& bytes)
    {
        char const* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            ssize_t const written = ::write(fd, data, static_cast<size_t>(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            left -= written;
        }
        return true;
    }

    void syncFolder(QString const& folder)
    {
        int const fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

} // namespace

std::expected<void, QString> writeFileAtomically(QString const& path, QByteArray const& bytes)
{
    QString const tmpPath = path + QStringLiteral(".tmp");
    QByteArray const tmpName = QFile::encodeName(tmpPath);
    int const fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::unexpected(systemError("Cannot create", tmpPath));
    // A stale temporary file keeps its old mode through O_TRUNC; narrow it before writing.
    bool ok = ::fchmod(fd, 0600) == 0;
    QString error = ok ? QString() : systemError("Cannot protect", tmpPath);
    if (ok && !writeAll(fd, bytes)) {
        ok = false;
        error = systemError("Cannot write", tmpPath);
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = systemError("Cannot flush", tmpPath);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = systemError("Cannot close", tmpPath);
    }
    if (ok && ::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        error = systemError("Cannot replace", path);
    }
    if (!ok) {
        ::unlink(tmpName.constData());
        return std::unexpected(error);
    }
    syncFolder(QFileInfo(path).absolutePath());
    return {};
}

std::optional<QString> quarantineFile(QString const& path, qint64 epochMs)
{
    QString const target = path + QStringLiteral(".corrupt-") + QString::number(epochMs);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        return std::nullopt;
    ::chmod(QFile::encodeName(target).constData(), 0600);
    return target;
}

} // namespace tessarin::files
