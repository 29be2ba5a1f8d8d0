#include "app/packages/agent_harness/read/selectors.h"

#include "app/platform/errors/try.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace tessarin::agent_harness {

namespace {

    QRegularExpression const& fileLineRangeRe()
    {
        static QRegularExpression const re(
            QStringLiteral(
                "^(?:L?\\d+(?:(?:[-+]|\\.\\.)L?\\d+|-|\\.\\.)?(?:,L?\\d+(?:(?:[-+]|\\.\\.)L?\\d+|-|\\.\\.)?)*|raw)$"),
            QRegularExpression::CaseInsensitiveOption);
        return re;
    }

    QRegularExpression const& fileLineRangeOnlyRe()
    {
        static QRegularExpression const re(
            QStringLiteral(
                "^L?\\d+(?:(?:[-+]|\\.\\.)L?\\d+|-|\\.\\.)?(?:,L?\\d+(?:(?:[-+]|\\.\\.)L?\\d+|-|\\.\\.)?)*$"),
            QRegularExpression::CaseInsensitiveOption);
        return re;
    }

    QRegularExpression const& lineRangeChunkRe()
    {
        static QRegularExpression const re(
            QStringLiteral("^L?(\\d+)(?:(\\.\\.|[-+])L?(\\d+)?)?$"), QRegularExpression::CaseInsensitiveOption);
        return re;
    }

    // A selector written the way a read-like command would take it, "-5" or "-5+3"; letter
    // case matters here.
    QRegularExpression const& readLikeNegativeRe()
    {
        static QRegularExpression const re(QStringLiteral("^-\\d+(?:[-+]\\d+)?$"));
        return re;
    }

    bool matches(QRegularExpression const& re, QStringView text) { return re.match(text).hasMatch(); }
    bool isRawWord(QStringView text) { return text.compare(u"raw", Qt::CaseInsensitive) == 0; }

    std::expected<qint64, QString> parseNumber(QStringView digits)
    {
        bool ok = false;
        qint64 const value = digits.toLongLong(&ok);
        if (!ok)
            return std::unexpected(QStringLiteral("Line number ") + digits.toString()
                + QStringLiteral(" is too large; use a smaller line number."));
        return value;
    }

    std::expected<LineRange, QString> parseChunk(QRegularExpressionMatch const& match)
    {
        qint64 const start = TRY(parseNumber(match.capturedView(1)));
        if (start < 1)
            return std::unexpected(QStringLiteral("Line selector 0 is invalid; lines are 1-indexed. Use :1."));
        QStringView const op = match.capturedView(2);
        QStringView const endDigits = match.capturedView(3);
        if (op == u"+") {
            qint64 const count = endDigits.isEmpty() ? 0 : TRY(parseNumber(endDigits));
            if (count < 1)
                return std::unexpected(
                    QStringLiteral("Invalid range %1+%2: count must be >= 1.").arg(start).arg(count));
            if (count - 1 > std::numeric_limits<qint64>::max() - start)
                return std::unexpected(
                    QStringLiteral("Invalid range %1+%2: the end is too large.").arg(start).arg(count));
            return LineRange { start, start + count - 1 };
        }
        if (!op.isEmpty() && !endDigits.isEmpty()) {
            qint64 const end = TRY(parseNumber(endDigits));
            if (end < start)
                return std::unexpected(
                    QStringLiteral("Invalid range %1-%2: end must be >= start.").arg(start).arg(end));
            return LineRange { start, end };
        }
        return LineRange { start, std::nullopt };
    }

    std::vector<LineRange> mergeRanges(std::vector<LineRange> ranges)
    {
        std::stable_sort(
            ranges.begin(), ranges.end(), [](LineRange const& a, LineRange const& b) { return a.start < b.start; });
        std::vector<LineRange> merged;
        for (LineRange const& range : ranges) {
            if (merged.empty()) {
                merged.push_back(range);
                continue;
            }
            LineRange& last = merged.back();
            if (!last.end)
                continue; // an open range reaches the end already
            if (range.start > *last.end + 1) {
                merged.push_back(range);
                continue;
            }
            if (!range.end || *range.end > *last.end)
                last.end = range.end;
        }
        return merged;
    }

    QString invalidSelector(QString const& text)
    {
        return QStringLiteral("Invalid selector ':") + text
            + QStringLiteral("'. Use :N, :N-M, :N+K, :N- (open-ended), a comma-separated list of ranges, :raw, or a "
                             "range combined with raw (e.g. :raw:50-100).");
    }

    bool selectorChunkLooksReadLike(QString const& part)
    {
        if (isRawWord(part) || matches(readLikeNegativeRe(), part))
            return true;
        auto ranges = parseLineRanges(part);
        // A chunk that fails as a range list is still written like one.
        return !ranges || ranges->has_value();
    }

    SelectorResult parseCompoundSel(QString const& text)
    {
        QStringList const parts = text.split(u':');
        std::optional<QString> rangeText;
        if (parts.size() == 2 && isRawWord(parts[0]))
            rangeText = parts[1];
        else if (parts.size() == 2 && isRawWord(parts[1]))
            rangeText = parts[0];
        if (rangeText) {
            auto ranges = TRY(parseLineRanges(*rangeText));
            if (ranges)
                return ReadSelectorLines { std::move(*ranges), true };
        }
        if (std::all_of(parts.begin(), parts.end(), selectorChunkLooksReadLike))
            return std::unexpected(invalidSelector(text));
        return ReadSelectorNone {};
    }

} // namespace

QString LineRange::text() const
{
    return end ? QStringLiteral("%1-%2").arg(start).arg(*end) : QStringLiteral("%1-").arg(start);
}

SplitReadPath splitPathAndSel(QString const& argument)
{
    qsizetype const colon = argument.lastIndexOf(u':');
    if (colon <= 0)
        return { argument, std::nullopt };
    QString const tail = argument.mid(colon + 1);
    if (!matches(fileLineRangeRe(), tail))
        return { argument, std::nullopt };
    QString const head = argument.left(colon);
    qsizetype const headColon = head.lastIndexOf(u':');
    if (headColon > 0) {
        QString const middle = head.mid(headColon + 1);
        bool const rawThenRanges = isRawWord(middle) && matches(fileLineRangeOnlyRe(), tail);
        bool const rangesThenRaw = matches(fileLineRangeOnlyRe(), middle) && isRawWord(tail);
        if (rawThenRanges || rangesThenRaw)
            return { head.left(headColon), middle + u':' + tail };
    }
    return { head, tail };
}

QCoro::Task<SplitReadPath> splitPathAndSelPreferringLiteral(QString argument, ExecutionEnv& env)
{
    SplitReadPath split = splitPathAndSel(argument);
    if (!split.selector)
        co_return split;
    auto const exists = co_await env.exists(argument);
    if (exists && !*exists)
        co_return split;
    co_return SplitReadPath { argument, std::nullopt };
}

std::expected<std::optional<std::vector<LineRange>>, QString> parseLineRanges(QString const& text)
{
    std::vector<LineRange> ranges;
    for (QStringView const chunk : QStringView(text).split(u',')) {
        auto const match = lineRangeChunkRe().match(chunk);
        if (!match.hasMatch())
            return std::optional<std::vector<LineRange>> {};
        ranges.push_back(TRY(parseChunk(match)));
    }
    return std::optional { mergeRanges(std::move(ranges)) };
}

SelectorResult parseSel(std::optional<QString> const& selector)
{
    if (!selector || selector->isEmpty())
        return ReadSelectorNone {};
    if (selector->contains(u':'))
        return parseCompoundSel(*selector);
    if (isRawWord(*selector))
        return ReadSelectorRaw {};
    auto ranges = TRY(parseLineRanges(*selector));
    if (!ranges)
        return ReadSelectorNone {};
    return ReadSelectorLines { std::move(*ranges), false };
}

bool isNoSelector(ReadSelector const& selector) { return std::holds_alternative<ReadSelectorNone>(selector); }
bool isRawSelector(ReadSelector const& selector) { return std::holds_alternative<ReadSelectorRaw>(selector); }

ReadSelectorLines const* lineSelector(ReadSelector const& selector)
{
    return std::get_if<ReadSelectorLines>(&selector);
}

bool readsRaw(ReadSelector const& selector)
{
    auto const* lines = lineSelector(selector);
    return isRawSelector(selector) || (lines && lines->raw);
}

OffsetLimit selToOffsetLimit(ReadSelector const& selector)
{
    auto const* lines = lineSelector(selector);
    if (!lines || lines->ranges.empty())
        return {};
    LineRange const& first = lines->ranges.front();
    return { first.start, first.end ? std::optional<qint64>(*first.end - first.start + 1) : std::nullopt };
}

QString lineBeyondEndText(qint64 start, qint64 count, QString const& label)
{
    return QStringLiteral("Line %1 is beyond end of %2 (%3 lines total). Use :1 to read from the start, or :%3 to read "
                          "the last line.")
        .arg(start)
        .arg(label)
        .arg(count);
}

std::expected<OffsetLimit, QString> singleRangeWindow(
    ReadSelector const& selector, qint64 lineCount, std::optional<qint64> offset, std::optional<qint64> limit)
{
    if (auto const* lines = lineSelector(selector)) {
        qint64 const start = lines->ranges.front().start;
        if (start > lineCount)
            return std::unexpected(lineBeyondEndText(start, lineCount, QStringLiteral("file")));
        return selToOffsetLimit(selector);
    }
    if (isRawSelector(selector))
        return OffsetLimit {};
    return OffsetLimit { offset, limit };
}

} // namespace tessarin::agent_harness
