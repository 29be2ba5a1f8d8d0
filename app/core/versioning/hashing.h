#pragma once
// Content digests of versioned files, on a background worker for large contents.

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tessarin::versioning {

// Contents of this many bytes or more are hashed and previewed on a short-lived background
// worker so the main thread never stalls on them.
inline constexpr qint64 backgroundWorkBytes = 1'048'576;

inline bool worksInBackground(qint64 size) { return size >= backgroundWorkBytes; }

// SHA-256 of the bytes as 64 lower-case hex digits.
QString sha256OfBytes(QByteArray const& bytes);

// The digest, computed in place below 1 MiB and on a background worker from 1 MiB on.
QCoro::Task<QString> hashVersionBytes(QByteArray bytes);

// A tracked document's id: "doc_" and the first 16 hex digits of the SHA-256 of
// `path + "::" + salt`, hashed one byte per UTF-16 unit (its low 8 bits). The rule is odd
// for text outside Latin-1, but stored ids depend on it, so it stays exactly as it is.
QString documentIdFor(QString const& path, QString const& salt = {});

} // namespace tessarin::versioning
