#pragma once

// The text-shaping core of text and archive-member reads: the line window an offset and
// limit choose, the head truncation to 2000 lines and 50 KB with its notices, line numbers
// for hashline reads and the formatting of multi-range reads. Lengths are UTF-8 bytes.

#include "app/packages/agent_harness/read/selectors.h"

#include <QString>
#include <QStringView>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

inline constexpr qint64 defaultMaxLines = 2000;
inline constexpr qint64 maxOutputBytes = 51200;

enum class TruncatedBy { lines, bytes };

struct Truncation {
    QString content;
    bool truncated = false;
    qint64 totalLines = 0;
    qint64 outputLines = 0;
    std::optional<TruncatedBy> truncatedBy;
    bool firstLineExceedsLimit = false;
};

struct SelectedText {
    QString text;
    qint64 firstLine = 1;
    qint64 lineCount = 0;
};

// The lines a read selects from: their number and each line by its index from 0. Whole
// texts give every line; a streamed read of a very large file gives the lines it kept.
struct LineSource {
    qint64 count = 0;
    std::function<QStringView(qint64 index)> at;
};

// The text split at every line feed (a trailing line feed gives a last, empty line).
std::vector<QStringView> splitTextLines(QString const& text);
LineSource linesOf(std::vector<QStringView> const& lines);

qint64 utf8Length(QStringView text);

// Keeps whole lines from the top: at most `maxLines` (none: no line limit) and 51,200 bytes.
Truncation truncateHead(QString const& text, std::optional<qint64> maxLines = defaultMaxLines);

// Selects the window (offset 0 or 1 both start at the first line), numbers it when asked,
// truncates it and adds the notices. Fails when the offset lies past the last line or the
// limit is negative. `label` is "file" or "archive entry"; `path` names the file in the
// over-long-line advice. `maxLines` replaces the 2000-line maximum (developer tools only).
std::expected<SelectedText, QString> selectAndTruncate(LineSource const& lines, QString const& label, bool raw,
    std::optional<qint64> offset, std::optional<qint64> limit, bool numbered = false,
    std::optional<QString> const& path = std::nullopt, qint64 maxLines = defaultMaxLines);

struct MultiRangeText {
    // The line numbers the output shows, for the hashline snapshot; none when unnumbered.
    std::optional<std::vector<qint64>> shownLines;
    QString text;
};
MultiRangeText formatMultiRange(
    LineSource const& lines, QString const& label, bool numbered, std::vector<LineRange> const& ranges, bool raw);

} // namespace tessarin::agent_harness
