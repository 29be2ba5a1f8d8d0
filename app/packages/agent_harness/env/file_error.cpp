#include "app/packages/agent_harness/env/file_error.h"

#include <cerrno>
#include <cstring>

namespace tessarin::agent_harness {

QString fileErrorCodeName(FileErrorCode code)
{
    switch (code) {
    case FileErrorCode::notFound:
        return QStringLiteral("notFound");
    case FileErrorCode::isDirectory:
        return QStringLiteral("isDirectory");
    case FileErrorCode::notDirectory:
        return QStringLiteral("notDirectory");
    case FileErrorCode::permissionDenied:
        return QStringLiteral("permissionDenied");
    case FileErrorCode::invalid:
        return QStringLiteral("invalid");
    case FileErrorCode::notSupported:
        return QStringLiteral("notSupported");
    case FileErrorCode::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString FileError::text() const
{
    return QStringLiteral("FileError(") + fileErrorCodeName(code) + QStringLiteral(", ") + path + QStringLiteral("): ")
        + message;
}

ToolFailure FileError::toToolFailure() const { return ToolFailure::file(fileErrorCodeName(code), path, message); }

FileError fileErrorFromErrno(int error, QString path)
{
    FileErrorCode code = FileErrorCode::unknown;
    switch (error) {
    case ENOENT:
        code = FileErrorCode::notFound;
        break;
    case EPERM:
    case EIO:
    case EACCES:
        code = FileErrorCode::permissionDenied;
        break;
    case ENOTDIR:
        code = FileErrorCode::notDirectory;
        break;
    default:
        break;
    }
    return FileError { code, QString::fromLocal8Bit(std::strerror(error)), std::move(path) };
}

} // namespace tessarin::agent_harness
