#pragma once
// Text and image previews of versioned files, cut at fixed limits.

#include "app/core/versioning/version_types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tessarin::versioning {

// Previews are cut at this many UTF-16 units.
inline constexpr qsizetype maxPreviewUnits = 20'000;
// Above this many bytes no preview is extracted at all.
inline constexpr qint64 maxPreviewBytes = 33'554'432;
// At most this many strings are taken from one PDF.
inline constexpr int maxPdfStrings = 4'000;
// Office packages are ZIP archives; a crafted one can inflate a few kilobytes into
// gigabytes. No entry, and no package as a whole, is inflated beyond this many bytes.
inline constexpr qint64 maxInflatedEntryBytes = 64ll * 1024 * 1024;
inline constexpr qint64 maxInflatedTotalBytes = 64ll * 1024 * 1024;

// The preview of a file's content chosen by the extension of `name`; never fails: any
// problem gives the empty preview.
VersionPreview extractPreview(QByteArray const& bytes, QString const& name);

// The same, in place below 1 MiB and on a background worker from 1 MiB on.
QCoro::Task<VersionPreview> extractVersionPreview(QString name, QByteArray bytes);

// The pieces, exposed for the tests and the tools.
// UTF-8 text without a leading byte order mark; malformed sequences become U+FFFD.
std::optional<QString> decodeText(QByteArray const& bytes);
// Rich text with its control words, table entries and braces turned into spaces.
QString stripRtf(QString const& text);
// The five predefined XML entities, decoded in one pass; numeric references stay.
QString unescapeXml(QString const& text);
// The text of the named entries (or, with an empty list, of every entry whose name ends
// with `matchSuffix`) of an office package; none when it cannot be read or holds no text.
std::optional<QString> zipXmlText(QByteArray const& bytes, QStringList const& entries, QString const& matchSuffix = {});
// The uncompressed literal strings of a PDF, one per line.
std::optional<QString> pdfBestEffortText(QByteArray const& bytes);
// Line ends unified, long runs of empty lines shortened, trimmed.
QString normalisePreviewText(QString text);

} // namespace tessarin::versioning
