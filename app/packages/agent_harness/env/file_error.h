#pragma once

// The values that the execution environment's file operations answer with: a result that
// is either the operation's value or a FileError, never a thrown exception, and the small
// records a listing and a status query give.

#include "app/packages/agent_harness/agent/harness_errors.h"

#include <QByteArray>
#include <QString>
#include <expected>

namespace tessarin::agent_harness {

enum class FileErrorCode { notFound, isDirectory, notDirectory, permissionDenied, invalid, notSupported, unknown };
QString fileErrorCodeName(FileErrorCode code);

struct FileError {
    FileErrorCode code = FileErrorCode::unknown;
    QString message;
    // The resolved path the operation used.
    QString path;

    // "FileError(code, path): message".
    QString text() const;
    // The same failure as a tool reports it to the model.
    ToolFailure toToolFailure() const;
};

// An environment operation's answer: the value, or the error.
template <class T, class E = FileError> using Result = std::expected<T, E>;

// A whole file's bytes. (A plain QByteArray inside a Result cannot be awaited as a QCoro
// task's value with g++ 12: comparing the task's handle drags in QByteArray's comparison
// templates through std::expected's own operator== and never resolves.)
struct FileBytes {
    QByteArray bytes;
};

enum class FileKind { file, directory, symlink };

struct FileInfo {
    // The last segment of the resolved path (empty when it ends with "/").
    QString name;
    FileKind kind = FileKind::file;
};

// The error for an operating-system error number: 1, 5 and 13 are permissionDenied, 20 is
// notDirectory, a missing path is notFound, everything else unknown. The message is the
// system's text for the number.
FileError fileErrorFromErrno(int error, QString path);

// A file's bytes as UTF-8 text, the byte-order mark kept; a malformed sequence fails as the
// environment's text reads fail.
Result<QString> decodeFileText(QByteArray const& bytes, QString const& resolvedPath);

} // namespace tessarin::agent_harness
