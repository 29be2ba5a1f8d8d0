#include "app/packages/markdown_kit/core/text_util.h"
#include "app/packages/markdown_kit/markdown_kit.h"

#include <array>
#include <cmath>
#include <utility>

// Plain text of a markdown text for previews and search, and the text colours of filled
// diagram shapes. The plain-text replacements behave as the usual regular expressions for
// heading, emphasis, code, quote, image, link and list marks would, but are scanners: a
// lazy pattern retried at every position of a long line that never closes would be
// quadratic, and these look each closing mark up once.

namespace tessarin::markdown {

using namespace detail;

namespace {

    // The first `c` at or after `from`, remembering the last answer: the scans ask with
    // positions that only grow, so every character is looked at once.
    class NextChar {
    public:
        NextChar(QStringView s, QChar c)
            : m_s(s)
            , m_c(c)
        {
        }
        qsizetype from(qsizetype at)
        {
            if (m_known && at >= m_askedFrom && (m_answer < 0 || at <= m_answer))
                return m_answer;
            m_askedFrom = at;
            m_answer = m_s.indexOf(m_c, at);
            m_known = true;
            return m_answer;
        }

    private:
        QStringView m_s;
        QChar m_c;
        bool m_known = false;
        qsizetype m_askedFrom = 0;
        qsizetype m_answer = -1;
    };

    // The end of the line that holds `at` (the first line terminator at or after it).
    class LineEnds {
    public:
        explicit LineEnds(QStringView s)
            : m_s(s)
        {
        }
        qsizetype of(qsizetype at)
        {
            if (at < m_end && at >= m_from)
                return m_end;
            qsizetype e = at;
            while (e < m_s.size() && !isLineTerminator(m_s[e]))
                ++e;
            m_from = at;
            m_end = e;
            return e;
        }

    private:
        QStringView m_s;
        qsizetype m_from = 0;
        qsizetype m_end = -1;
    };

    bool isLineStart(QStringView s, qsizetype p) { return p == 0 || isLineTerminator(s[p - 1]); }

    // Removes what `match` reports at every line start (the end of the match, or -1).
    template <typename Match> QString removeAtLineStarts(QString const& text, Match match)
    {
        QStringView const s = text;
        QString out;
        bool changed = false;
        qsizetype p = 0;
        while (p < s.size()) {
            if (isLineStart(s, p)) {
                qsizetype const end = match(s, p);
                if (end > p) {
                    changed = true;
                    p = end;
                    continue;
                }
            }
            out += s[p++];
        }
        return changed ? out : text;
    }

    qsizetype skipWhite(QStringView s, qsizetype p)
    {
        while (p < s.size() && isWhite(s[p]))
            ++p;
        return p;
    }

    // "(**|__)(.*?)\1" and "(*|_)(.*?)\1": a mark, the shortest text on the same line, the
    // same mark again.
    QString unwrapEmphasis(QString const& text, qsizetype markLength)
    {
        QStringView const s = text;
        LineEnds lineEnds(s);
        // Where a search for each mark character last failed: later searches on that line fail too.
        std::array<qsizetype, 2> failedUntil { -1, -1 };
        QString out;
        bool changed = false;
        qsizetype p = 0;
        while (p < s.size()) {
            QChar const c = s[p];
            int const which = c == u'*' ? 0 : c == u'_' ? 1 : -1;
            if (which >= 0 && p + markLength <= s.size() && (markLength == 1 || s[p + 1] == c)
                && p >= failedUntil[which]) {
                QStringView const mark = s.mid(p, markLength);
                qsizetype const lineEnd = lineEnds.of(p);
                qsizetype const close = s.first(lineEnd).indexOf(mark, p + markLength);
                if (close >= 0) {
                    out += s.mid(p + markLength, close - p - markLength);
                    p = close + markLength;
                    changed = true;
                    continue;
                }
                failedUntil[which] = lineEnd;
            }
            out += s[p++];
        }
        return changed ? out : text;
    }

    // "`{1,3}(.*?)`{1,3}".
    QString unwrapCode(QString const& text)
    {
        QStringView const s = text;
        LineEnds lineEnds(s);
        NextChar nextTick(s, u'`');
        QString out;
        bool changed = false;
        qsizetype p = 0;
        while (p < s.size()) {
            if (s[p] != u'`') {
                out += s[p++];
                continue;
            }
            qsizetype run = 0;
            while (p + run < s.size() && run < 4 && s[p + run] == u'`')
                ++run;
            qsizetype const open = std::min<qsizetype>(run, 3);
            qsizetype const lineEnd = lineEnds.of(p);
            qsizetype const close = nextTick.from(p + open);
            if (close >= 0 && close < lineEnd) {
                qsizetype closeRun = 0;
                while (close + closeRun < s.size() && closeRun < 3 && s[close + closeRun] == u'`')
                    ++closeRun;
                out += s.mid(p + open, close - p - open);
                p = close + closeRun;
                changed = true;
                continue;
            }
            if (open >= 2) {
                // With no later backtick on the line, the shorter opening mark matches an empty
                // code span that ends with the run's last backtick.
                p += open;
                changed = true;
                continue;
            }
            out += s[p++];
        }
        return changed ? out : text;
    }

    // "!?\[([^\]]*)\]\([^)]+\)": an image (alternative text, may be empty) or a link (label).
    QString unwrapLinks(QString const& text, bool images)
    {
        QStringView const s = text;
        NextChar nextClose(s, u']');
        NextChar nextParen(s, u')');
        QString out;
        bool changed = false;
        qsizetype p = 0;
        while (p < s.size()) {
            qsizetype const bracket = images ? p + 1 : p;
            bool const starts = images ? (s[p] == u'!' && bracket < s.size() && s[bracket] == u'[') : s[p] == u'[';
            if (starts) {
                qsizetype const close = nextClose.from(bracket + 1);
                bool const labelOk = close >= 0 && (images || close > bracket + 1);
                if (labelOk && close + 2 < s.size() && s[close + 1] == u'(' && s[close + 2] != u')') {
                    qsizetype const end = nextParen.from(close + 2);
                    if (end >= 0) {
                        out += s.mid(bracket + 1, close - bracket - 1);
                        p = end + 1;
                        changed = true;
                        continue;
                    }
                }
            }
            out += s[p++];
        }
        return changed ? out : text;
    }

} // namespace

QString stripMarkdown(QString const& text)
{
    QString t = stripMermaidFences(stripSectionFences(text));
    // Headings: "^#{1,6}\s+".
    t = removeAtLineStarts(t, [](QStringView s, qsizetype p) -> qsizetype {
        qsizetype e = p;
        while (e < s.size() && s[e] == u'#')
            ++e;
        if (e == p || e - p > 6 || e >= s.size() || !isWhite(s[e]))
            return -1;
        return skipWhite(s, e);
    });
    t = unwrapEmphasis(t, 2);
    t = unwrapEmphasis(t, 1);
    t = unwrapCode(t);
    // Quote marks: "^>\s?".
    t = removeAtLineStarts(t, [](QStringView s, qsizetype p) -> qsizetype {
        if (s[p] != u'>')
            return -1;
        return p + 1 < s.size() && isWhite(s[p + 1]) ? p + 2 : p + 1;
    });
    t = unwrapLinks(t, true);
    t = unwrapLinks(t, false);
    // Task boxes: "^- \[[ xX]\]\s+".
    t = removeAtLineStarts(t, [](QStringView s, qsizetype p) -> qsizetype {
        if (p + 6 > s.size() || s[p] != u'-' || s[p + 1] != u' ' || s[p + 2] != u'[' || s[p + 4] != u']')
            return -1;
        if (s[p + 3] != u' ' && s[p + 3] != u'x' && s[p + 3] != u'X')
            return -1;
        if (!isWhite(s[p + 5]))
            return -1;
        return skipWhite(s, p + 5);
    });
    // Bullets and numbers: "^(\s*[-*+]|\s*\d+\.)\s+". Leading white space may span lines,
    // so the end of a white-space run is remembered for the line starts inside it.
    qsizetype runFrom = -1, runEnd = -1;
    t = removeAtLineStarts(t, [&runFrom, &runEnd](QStringView s, qsizetype p) -> qsizetype {
        if (!(p >= runFrom && p < runEnd)) {
            runFrom = p;
            runEnd = skipWhite(s, p);
        }
        qsizetype q = std::max(runEnd, p);
        if (runEnd <= p)
            q = skipWhite(s, p);
        if (q >= s.size())
            return -1;
        if (s[q] == u'-' || s[q] == u'*' || s[q] == u'+') {
            ++q;
        } else {
            qsizetype d = q;
            while (d < s.size() && s[d] >= u'0' && s[d] <= u'9')
                ++d;
            if (d == q || d >= s.size() || s[d] != u'.')
                return -1;
            q = d + 1;
        }
        if (q >= s.size() || !isWhite(s[q]))
            return -1;
        return skipWhite(s, q);
    });
    QStringView const result = trimmed(t);
    if (result.size() == text.size())
        return result == QStringView(text) ? text : result.toString();
    return result.toString();
}

namespace {

    std::optional<double> hexLuminance(QStringView value)
    {
        QStringView const t = trimmed(value);
        if (!t.startsWith(u'#'))
            return std::nullopt;
        QString digits = t.mid(1).toString();
        if (digits.size() == 3) {
            QString doubled;
            for (QChar c : std::as_const(digits))
                doubled += QString(2, c);
            digits = doubled;
        } else if (digits.size() == 8)
            digits.truncate(6);
        if (digits.size() != 6)
            return std::nullopt;
        int channel[3];
        for (int k = 0; k < 3; ++k) {
            bool ok = false;
            QStringView const pair = QStringView(digits).mid(2 * k, 2);
            for (QChar c : pair)
                if (!c.isDigit() && !((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
                    return std::nullopt;
            channel[k] = pair.toInt(&ok, 16);
            if (!ok)
                return std::nullopt;
        }
        return (0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2]) / 255.0;
    }

    std::optional<double> fillLuminance(QStringView value)
    {
        if (auto const hex = hexLuminance(value))
            return hex;
        static constexpr std::pair<char16_t const*, double> named[] = {
            { u"white", 1.0 },
            { u"whitesmoke", 0.96 },
            { u"ivory", 0.98 },
            { u"beige", 0.93 },
            { u"lightyellow", 0.97 },
            { u"lightblue", 0.82 },
            { u"lightgreen", 0.9 },
            { u"lightgrey", 0.8 },
            { u"lightgray", 0.8 },
            { u"yellow", 0.93 },
            { u"black", 0.0 },
            { u"navy", 0.04 },
            { u"darkgreen", 0.1 },
            { u"darkblue", 0.04 },
            { u"darkred", 0.1 },
            { u"maroon", 0.08 },
            { u"green", 0.3 },
            { u"red", 0.3 },
            { u"blue", 0.07 },
        };
        QString const lower = value.toString().toLower();
        for (auto const& [name, luminance] : named)
            if (lower == QStringView(name))
                return luminance;
        return std::nullopt;
    }

    // The fill value of "fill\s*:\s*([^,;\s]+)" (letter case ignored), or none.
    std::optional<QStringView> fillValue(QStringView line)
    {
        for (qsizetype at = indexOfAsciiCi(line, QLatin1StringView("fill")); at >= 0;
             at = indexOfAsciiCi(line, QLatin1StringView("fill"), at + 1)) {
            qsizetype p = skipWhite(line, at + 4);
            if (p >= line.size() || line[p] != u':')
                continue;
            p = skipWhite(line, p + 1);
            qsizetype e = p;
            while (e < line.size() && line[e] != u',' && line[e] != u';' && !isWhite(line[e]))
                ++e;
            if (e > p)
                return line.mid(p, e - p);
        }
        return std::nullopt;
    }

    // "(?:^|[,;\s])color\s*:" with letter case ignored.
    bool hasTextColour(QStringView line)
    {
        for (qsizetype at = indexOfAsciiCi(line, QLatin1StringView("color")); at >= 0;
             at = indexOfAsciiCi(line, QLatin1StringView("color"), at + 1)) {
            if (at > 0 && line[at - 1] != u',' && line[at - 1] != u';' && !isWhite(line[at - 1]))
                continue;
            qsizetype const p = skipWhite(line, at + 5);
            if (p < line.size() && line[p] == u':')
                return true;
        }
        return false;
    }

    std::optional<QString> normalizeFillLine(QString const& line)
    {
        auto const fill = fillValue(line);
        if (!fill || hasTextColour(line))
            return std::nullopt;
        auto const luminance = fillLuminance(*fill);
        if (!luminance)
            return std::nullopt;
        QString const colour = *luminance > 0.55 ? QStringLiteral("#1A1C18") : QStringLiteral("#FFFFFF");
        QString trimmedLine = rightTrimmed(line).toString();
        if (trimmedLine.endsWith(u';'))
            return trimmedLine.insert(trimmedLine.size() - 1, QStringLiteral(",color:") + colour);
        return trimmedLine + QStringLiteral(",color:") + colour;
    }

} // namespace

QString normalizeMermaidTextColors(QString const& source)
{
    if (indexOfAsciiCi(source, QLatin1StringView("fill:")) < 0)
        return source;
    QStringList lines = splitLines(source);
    bool changed = false;
    for (QString& line : lines) {
        QStringView const t = leftTrimmed(line);
        if (!t.startsWith(u"classDef ") && !t.startsWith(u"style "))
            continue;
        if (auto rewritten = normalizeFillLine(line)) {
            line = std::move(*rewritten);
            changed = true;
        }
    }
    return changed ? joinLines(lines) : source;
}

} // namespace tessarin::markdown
