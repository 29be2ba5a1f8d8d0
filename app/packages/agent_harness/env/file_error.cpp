#include "app/packages/agent_harness/env/file_error.h"

#include <QStringDecoder>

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

Result<QString> decodeFileText(QByteArray const& bytes, QString const& resolvedPath)
{
    // The byte-order mark stays part of the text: hashline reads take it off themselves and
    // put it back when they write.
    QStringDecoder decoder(
        QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::unexpected(FileError {
            FileErrorCode::unknown, QStringLiteral("Failed to decode data using encoding 'utf-8'"), resolvedPath });
    return text;
}

} // namespace tessarin::agent_harness
