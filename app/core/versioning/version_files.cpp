#include "app/core/versioning/version_files.h"

#include "app/platform/files/regular_file.h"

#include <QFile>

#include <sys/stat.h>

namespace tessarin::versioning {

Q_LOGGING_CATEGORY(lcVersionFiles, "tessarin.versioning.files")

VersionFileRead readFileForVersion(QString const& path, qint64 limit)
{
    using Status = VersionFileRead::Status;
    auto read = files::readRegularFile(path, limit);
    QString problem = files::describeFileRead(read, limit);
    switch (read.status) {
    case files::FileReadStatus::ok:
        return { Status::ok, std::move(read.bytes), {} };
    case files::FileReadStatus::missing:
        return { Status::missing, {}, problem };
    case files::FileReadStatus::notRegular:
        return { Status::notRegular, {}, problem };
    case files::FileReadStatus::tooLarge:
        return { Status::tooLarge, {}, problem };
    case files::FileReadStatus::changing:
        return { Status::changing, {}, problem };
    case files::FileReadStatus::unreadable:
        break;
    }
    return { Status::failed, {}, problem };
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
