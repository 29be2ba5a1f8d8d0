#include "app/packages/agent_harness/read/line_window.h"

#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/hashline/format.h"

#include <QStringDecoder>

#include <algorithm>

namespace tessarin::agent_harness {

namespace {

    // What a truncation notice writes for the byte limit.
    QString limitText() { return formatToolSize(maxOutputBytes); }

    // A line of at most the byte limit whole; a longer one cut at the limit, moved left off
    // any UTF-8 continuation byte, malformed sequences replaced.
    QString bytePrefixSnippet(QStringView line)
    {
        QByteArray const bytes = line.toUtf8();
        if (bytes.size() <= maxOutputBytes)
            return line.toString();
        qsizetype cut = maxOutputBytes;
        while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        return QString::fromUtf8(bytes.first(cut));
    }

    QString firstLineExceedsOutput(QStringView line, qint64 number, bool raw, std::optional<QString> const& path)
    {
        if (raw || !path)
            return bytePrefixSnippet(line);
        return QStringLiteral("[Line %1 is %2, exceeds %3 limit. Use bash: sed -n '%1p' %4 | head -c %5]")
            .arg(number)
            .arg(formatToolSize(utf8Length(line)), limitText(), *path)
            .arg(maxOutputBytes);
    }

    QString truncatedNoticeOutput(qint64 firstLine, qint64 total, Truncation const& truncation, bool raw)
    {
        if (raw)
            return truncation.content;
        qint64 const next = firstLine + truncation.outputLines;
        qint64 const last = next - 1;
        QString const limit = truncation.truncatedBy == TruncatedBy::lines
            ? QString()
            : QStringLiteral(" (") + limitText() + QStringLiteral(" limit)");
        return truncation.content
            + QStringLiteral("\n\n[Showing lines %1-%2 of %3%4. Use offset=%5 to continue.]")
                  .arg(firstLine)
                  .arg(last)
                  .arg(total)
                  .arg(limit)
                  .arg(next);
    }

    // The lines joined with line feeds, numbered from `firstNumber` when asked. A window of
    // more lines than the truncation can keep is joined only as far as the truncation can
    // tell it apart from the whole: two lines past the line maximum (one may be a final
    // empty line, which is not counted), or one byte past the byte limit.
    QString joinWindow(LineSource const& lines, qint64 from, qint64 to, bool numbered, qint64 firstNumber,
        std::optional<qint64> maxLines)
    {
        QString out;
        qint64 bytes = 0;
        qint64 const stopAfter = maxLines ? *maxLines + 2 : std::numeric_limits<qint64>::max();
        for (qint64 i = from; i < to; ++i) {
            if (i > from) {
                out += u'\n';
                ++bytes;
            }
            QStringView const line = lines.at(i);
            if (numbered) {
                QString const prefix = QString::number(firstNumber + (i - from)) + u':';
                out += prefix;
                bytes += prefix.size();
            }
            out += line;
            bytes += utf8Length(line);
            if (i - from + 1 >= stopAfter || bytes > maxOutputBytes + maxOutputBytes)
                break;
        }
        return out;
    }

} // namespace

std::vector<QStringView> splitTextLines(QString const& text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    while (true) {
        qsizetype const lf = text.indexOf(u'\n', start);
        if (lf < 0) {
            lines.push_back(QStringView(text).sliced(start));
            break;
        }
        lines.push_back(QStringView(text).sliced(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

LineSource linesOf(std::vector<QStringView> const& lines)
{
    return LineSource { qint64(lines.size()), [&lines](qint64 index) { return lines[size_t(index)]; } };
}

qint64 utf8Length(QStringView text)
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t const unit = text[i].unicode();
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3; // a lone surrogate is written as U+FFFD
    }
    return bytes;
}

Truncation truncateHead(QString const& text, std::optional<qint64> maxLines)
{
    std::vector<QStringView> lines = text.isEmpty() ? std::vector<QStringView> {} : splitTextLines(text);
    if (!lines.empty() && lines.back().isEmpty())
        lines.pop_back(); // a trailing line feed starts no line of its own here
    qint64 const total = qint64(lines.size());
    qint64 const bytes = utf8Length(text);
    Truncation result;
    result.totalLines = total;
    if ((!maxLines || total <= *maxLines) && bytes <= maxOutputBytes) {
        result.content = text;
        result.outputLines = total;
        return result;
    }
    result.truncated = true;
    if (!lines.empty() && utf8Length(lines.front()) > maxOutputBytes) {
        result.truncatedBy = TruncatedBy::bytes;
        result.firstLineExceedsLimit = true;
        return result;
    }
    qint64 kept = 0;
    qint64 running = 0;
    result.truncatedBy = TruncatedBy::bytes;
    for (QStringView const line : lines) {
        if (maxLines && kept >= *maxLines)
            break;
        qint64 const add = utf8Length(line) + (kept > 0 ? 1 : 0);
        if (running + add > maxOutputBytes)
            break;
        running += add;
        ++kept;
    }
    if (maxLines && kept >= *maxLines)
        result.truncatedBy = TruncatedBy::lines;
    result.outputLines = kept;
    qsizetype end = 0;
    if (kept > 0) {
        QStringView const last = lines[size_t(kept - 1)];
        end = (last.data() - text.constData()) + last.size();
    }
    result.content = text.left(end);
    return result;
}

std::expected<SelectedText, QString> selectAndTruncate(LineSource const& lines, QString const& label, bool raw,
    std::optional<qint64> offset, std::optional<qint64> limit, bool numbered, std::optional<QString> const& path,
    qint64 maxLines)
{
    qint64 const count = lines.count;
    qint64 const startIndex = !offset || *offset < 2 ? 0 : *offset - 1;
    if (startIndex >= count)
        return std::unexpected(QStringLiteral("Offset %1 is beyond end of %2 (%3 lines total)")
                                   .arg(offset.value_or(0))
                                   .arg(label)
                                   .arg(count));
    if (limit && *limit < 0)
        return std::unexpected(QStringLiteral("Invalid limit %1: limit must be >= 0.").arg(*limit));
    qint64 const windowEnd = limit ? std::min(count, startIndex + *limit) : count;
    qint64 const windowLength = windowEnd - startIndex;

    QString const joined = joinWindow(lines, startIndex, windowEnd, numbered, startIndex + 1, maxLines);
    Truncation const truncation = truncateHead(joined, maxLines);

    SelectedText selected;
    selected.firstLine = startIndex + 1;
    selected.lineCount = truncation.outputLines;
    if (truncation.firstLineExceedsLimit) {
        selected.text = firstLineExceedsOutput(lines.at(startIndex), startIndex + 1, raw, path);
    } else if (truncation.truncated) {
        selected.text = truncatedNoticeOutput(startIndex + 1, count, truncation, raw);
    } else if (raw || !limit || windowEnd >= count) {
        selected.text = truncation.content;
    } else {
        selected.text = truncation.content
            + QStringLiteral("\n\n[%1 more lines in %2. Use offset=%3 to continue.]")
                  .arg(count - windowEnd)
                  .arg(label)
                  .arg(startIndex + windowLength + 1);
    }
    return selected;
}

MultiRangeText formatMultiRange(
    LineSource const& lines, QString const& label, bool numbered, std::vector<LineRange> const& ranges, bool raw)
{
    bool const numbering = numbered && !raw;
    qint64 const count = lines.count;
    struct Block {
        qint64 start = 0;
        qint64 lineCount = 0;
    };
    std::vector<Block> blocks;
    QStringList skipped;
    QString joined;
    for (LineRange const& range : ranges) {
        if (range.start > count) {
            QString const written
                = range.end ? QStringLiteral("%1-%2").arg(range.start).arg(*range.end) : QString::number(range.start);
            skipped << QStringLiteral("[Range %1 is beyond end of %2 (%3 lines total); skipped]")
                           .arg(written, label)
                           .arg(count);
            continue;
        }
        qint64 const from = range.start - 1;
        qint64 const to = range.end ? std::min(*range.end, count) : count;
        if (!blocks.empty())
            joined += QStringLiteral("\n\n…\n\n");
        joined += joinWindow(lines, from, to, numbering, range.start, std::nullopt);
        blocks.push_back(Block { range.start, to - from });
    }

    MultiRangeText result;
    Truncation const truncation = truncateHead(joined, defaultMaxLines);
    if (numbering) {
        std::vector<qint64> shown;
        qint64 budget = truncation.outputLines;
        for (size_t i = 0; i < blocks.size() && budget > 0; ++i) {
            qint64 const take = std::min(blocks[i].lineCount, budget);
            for (qint64 n = 0; n < take; ++n)
                shown.push_back(blocks[i].start + n);
            budget -= take;
            if (budget > 0 && i + 1 < blocks.size())
                budget -= 3;
        }
        result.shownLines = std::move(shown);
    }
    QString text = truncation.content;
    if (truncation.truncated) {
        QString const note
            = QStringLiteral("[Output truncated: showing %1 of %2 selected lines. Use narrower ranges to continue.]")
                  .arg(truncation.outputLines)
                  .arg(truncation.totalLines);
        text = text.isEmpty() ? note : text + QStringLiteral("\n\n") + note;
    }
    if (!skipped.isEmpty()) {
        QString const notes = skipped.join(u'\n');
        text = text.isEmpty() ? notes : text + u'\n' + notes;
    }
    result.text = std::move(text);
    return result;
}

} // namespace tessarin::agent_harness
