#pragma once

// The hashline view of a text file: a header "[PATH#TAG]" whose tag is a four-digit content
// hash of the whole file, then numbered rows "N:TEXT". A patch names lines by those numbers
// and repeats the tag, so an edit of a file that changed since it was read is refused
// instead of landing on the wrong lines. Also the normalisation of byte-order marks and
// line endings that the tag and the line numbers are taken over.

#include <QString>
#include <cstdint>
#include <utility>

namespace tessarin::agent_harness {

enum class LineEnding { lf, crlf };

// XXH32 of the xxHash family with seed 0.
std::uint32_t xxHash32(char const* data, std::size_t size);

// The low 16 bits of XXH32 over the UTF-8 of the text with blanks, tabs and carriage returns
// at line ends (and at the very end) removed, as four upper-case hexadecimal digits. The
// text is expected to be normalised already (stripBom, then normalizeToLF).
QString computeFileHash(QString const& text);

QString formatHashlineHeader(QString const& path, QString const& tag);
QString formatNumberedLine(qint64 line, QStringView text);
// The text split at every "\n", rows numbered from `firstLine`, joined with "\n".
QString formatNumberedLines(QString const& text, qint64 firstLine);
// The header, a line feed and every row of the text.
QString formatHashlineView(QString const& path, QString const& tag, QString const& text);

QString normalizeToLF(QString const& text);
LineEnding detectLineEnding(QString const& text);
// The removed byte-order mark (U+FEFF, or empty) and the rest of the text.
std::pair<QString, QString> stripBom(QString const& text);
QString restoreLineEndings(QString const& text, LineEnding ending);

} // namespace tessarin::agent_harness
