#include "app/packages/markdown_kit/core/text_util.h"
#include "app/packages/markdown_kit/markdown_kit.h"

#include <algorithm>
#include <optional>
#include <vector>

// The repair passes run on every rebuild of a streaming answer, so each starts with a cheap
// whole-text test and returns its input untouched when that fails; the rest are single
// scans over the lines, written by hand so that no input can make them backtrack.

namespace tessarin::markdown {

using namespace detail;

namespace {

    bool isFenceLine(QStringView line)
    {
        QStringView const t = leftTrimmed(line);
        return t.startsWith(u"```") || t.startsWith(u"~~~");
    }

    // ---- bracketed URLs -------------------------------------------------------------------

    struct BracketMatch {
        qsizetype begin = -1; // the "["
        qsizetype end = -1; // just past the "]"
    };

    // The next "[http(s)://…]" not followed by "(" at or after `from`. A failed candidate ends
    // where every later "[" before that point would end too, so the scan resumes there.
    BracketMatch nextBracketedUrl(QStringView s, qsizetype from)
    {
        qsizetype p = from;
        while (p < s.size()) {
            if (s[p] != u'[') {
                ++p;
                continue;
            }
            qsizetype q = p + 1;
            if (startsWithAsciiCi(s, q, QLatin1StringView("http://")))
                q += 7;
            else if (startsWithAsciiCi(s, q, QLatin1StringView("https://")))
                q += 8;
            else {
                ++p;
                continue;
            }
            qsizetype const bodyStart = q;
            while (q < s.size() && s[q] != u']' && !isWhite(s[q]))
                ++q;
            if (q > bodyStart && q < s.size() && s[q] == u']' && !(q + 1 < s.size() && s[q + 1] == u'('))
                return { p, q + 1 };
            p = q > p + 1 ? q : p + 1;
        }
        return {};
    }

    QString rewriteBracketedUrl(QStringView match)
    {
        QString url = match.mid(1, match.size() - 2).toString();
        QString suffix;
        while (!url.isEmpty()) {
            QChar const last = url.back();
            if (QStringView(u"?!.,:*_~").contains(last)) {
                suffix.prepend(last);
                url.chop(1);
                continue;
            }
            if (last == u')' && url.count(u')') > url.count(u'(')) {
                suffix.prepend(last);
                url.chop(1);
                continue;
            }
            break;
        }
        QUrl const parsed(url, QUrl::StrictMode);
        if (parsed.isValid()) {
            QString host = parsed.host();
            if (host.startsWith(u"www."))
                host.remove(0, 4);
            if (!host.isEmpty())
                return QLatin1Char('[') + host + QStringLiteral("](") + url + u')' + suffix;
        }
        return match.toString();
    }

    QString rewriteStretch(QStringView s)
    {
        QString out;
        qsizetype at = 0;
        for (BracketMatch m = nextBracketedUrl(s, 0); m.begin >= 0; m = nextBracketedUrl(s, m.end)) {
            out += s.mid(at, m.begin - at);
            out += rewriteBracketedUrl(s.mid(m.begin, m.end - m.begin));
            at = m.end;
        }
        out += s.mid(at);
        return out;
    }

    QString normalizeLine(QString const& line)
    {
        if (nextBracketedUrl(line, 0).begin < 0)
            return line;
        // Inline code spans ("`…`" with no backtick inside) are copied as they are.
        QString out;
        qsizetype at = 0;
        qsizetype p = 0;
        while (p < line.size()) {
            qsizetype const open = line.indexOf(u'`', p);
            if (open < 0)
                break;
            qsizetype const close = line.indexOf(u'`', open + 1);
            if (close < 0)
                break;
            out += rewriteStretch(QStringView(line).mid(at, open - at));
            out += QStringView(line).mid(open, close + 1 - open);
            at = p = close + 1;
        }
        out += rewriteStretch(QStringView(line).mid(at));
        return out;
    }

    // ---- citation blocks --------------------------------------------------------------------

    constexpr QLatin1StringView citationsOpen("<citations>");
    constexpr QLatin1StringView citationsClose("</citations>");

    // Backtick runs of a line, with for each run the next later run that is longer, so that
    // "the next run of at least n backticks" costs no more than the characters it skips.
    struct BacktickRuns {
        std::vector<qsizetype> start, length, nextLonger;

        explicit BacktickRuns(QStringView s)
        {
            for (qsizetype i = 0; i < s.size();) {
                if (s[i] != u'`') {
                    ++i;
                    continue;
                }
                qsizetype j = i;
                while (j < s.size() && s[j] == u'`')
                    ++j;
                start.push_back(i);
                length.push_back(j - i);
                i = j;
            }
            nextLonger.assign(start.size(), -1);
            std::vector<qsizetype> stack;
            for (qsizetype k = qsizetype(start.size()) - 1; k >= 0; --k) {
                while (!stack.empty() && length[stack.back()] <= length[k])
                    stack.pop_back();
                nextLonger[k] = stack.empty() ? -1 : stack.back();
                stack.push_back(k);
            }
        }
        // First run at index >= k of at least n backticks, or -1.
        qsizetype firstAtLeast(qsizetype k, qsizetype n) const
        {
            while (k >= 0 && k < qsizetype(start.size()) && length[k] < n)
                k = nextLonger[k];
            return k < qsizetype(start.size()) ? k : -1;
        }
    };

    // The first opening tag of the line at or after `from` that does not stand inside inline
    // code, or -1. The runs are those of the whole line, built once per line.
    qsizetype indexOfCitationOpen(QStringView line, BacktickRuns const& runs, qsizetype from)
    {
        if (indexOfAsciiCi(line, citationsOpen, from) < 0)
            return -1;
        qsizetype run = std::upper_bound(runs.start.begin(), runs.start.end(), from) - runs.start.begin();
        run = run > 0 ? run - 1 : 0;
        qsizetype p = from;
        while (p < line.size()) {
            if (line[p] != u'`') {
                if (startsWithAsciiCi(line, p, citationsOpen))
                    return p;
                ++p;
                continue;
            }
            while (run < qsizetype(runs.start.size()) && runs.start[run] + runs.length[run] <= p)
                ++run;
            qsizetype const runEnd = runs.start[run] + runs.length[run];
            qsizetype const n = runEnd - p;
            // A closing run of n backticks may be the front of a longer run.
            qsizetype const closing = runs.firstAtLeast(run + 1, n);
            p = closing >= 0 ? runs.start[closing] + n : runEnd;
        }
        return -1;
    }

    bool isStrayNamespacedTag(QStringView line)
    {
        QStringView const t = trimmed(line);
        qsizetype i = 0;
        if (t.size() < 4 || t[i] != u'<' || t.back() != u'>')
            return false;
        ++i;
        if (t[i] == u'/')
            ++i;
        auto isAsciiLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
        if (i >= t.size() || !isAsciiLetter(t[i]))
            return false;
        ++i;
        while (i < t.size() && (isAsciiLetter(t[i]) || (t[i] >= u'0' && t[i] <= u'9') || t[i] == u'_' || t[i] == u'-'))
            ++i;
        if (i >= t.size() || t[i] != u':')
            return false;
        // Only the final ">" may be a ">".
        return t.indexOf(u'>', i) == t.size() - 1;
    }

    QString stripStrayProtocolTags(QString const& text)
    {
        if (!text.contains(u':'))
            return text;
        QStringList const lines = splitLines(text);
        QStringList kept;
        kept.reserve(lines.size());
        bool dropped = false;
        for (QString const& line : lines) {
            if (isStrayNamespacedTag(line))
                dropped = true;
            else
                kept.push_back(line);
        }
        return dropped ? joinLines(kept) : text;
    }

    // ---- tables -------------------------------------------------------------------------------

    QStringList splitRow(QStringView line)
    {
        QStringView t = trimmed(line);
        if (t.startsWith(u'|'))
            t = t.mid(1);
        QStringList cells;
        QString cell;
        qsizetype codeRun = 0; // the opening run's length while inside a code span
        bool endedWithBar = false;
        for (qsizetype i = 0; i < t.size();) {
            QChar const c = t[i];
            endedWithBar = false;
            if (c == u'\\' && i + 1 < t.size()) {
                cell += c;
                cell += t[i + 1];
                i += 2;
                continue;
            }
            if (c == u'`') {
                qsizetype j = i;
                while (j < t.size() && t[j] == u'`')
                    ++j;
                qsizetype const run = j - i;
                cell += t.mid(i, run);
                if (codeRun == 0)
                    codeRun = run;
                else if (run == codeRun)
                    codeRun = 0;
                i = j;
                continue;
            }
            if (c == u'|' && codeRun == 0) {
                cells.push_back(cell);
                cell.clear();
                endedWithBar = true;
                ++i;
                continue;
            }
            cell += c;
            ++i;
        }
        if (!(endedWithBar && cell.isEmpty() && !cells.isEmpty()))
            cells.push_back(cell);
        return cells;
    }

    bool isDelimiterCell(QStringView cell)
    {
        qsizetype b = 0, e = cell.size();
        if (b < e && cell[b] == u':')
            ++b;
        if (e > b && cell[e - 1] == u':')
            --e;
        if (b >= e)
            return false;
        for (qsizetype i = b; i < e; ++i)
            if (cell[i] != u'-')
                return false;
        return true;
    }

    bool isTableDelimiter(QStringView line)
    {
        QStringView const t = trimmed(line);
        if (!t.contains(u'|') || !t.contains(u'-'))
            return false;
        QStringList const cells = splitRow(line);
        if (cells.isEmpty())
            return false;
        for (QString const& cell : cells) {
            QStringView const c = trimmed(cell);
            if (c.isEmpty() || !isDelimiterCell(c))
                return false;
        }
        return true;
    }

    bool isListMarker(QStringView t)
    {
        if (t.size() >= 2 && (t[0] == u'-' || t[0] == u'*' || t[0] == u'+') && isWhite(t[1]))
            return true;
        qsizetype i = 0;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i > 0 && i + 1 < t.size() && (t[i] == u'.' || t[i] == u')') && isWhite(t[i + 1]);
    }

    bool isTableHeader(QStringList const& lines, qsizetype i)
    {
        QStringView const t = leftTrimmed(lines[i]);
        if (t.startsWith(u'#') || t.startsWith(u'>') || isListMarker(t))
            return false;
        return lines[i].contains(u'|') && isTableDelimiter(lines[i + 1]);
    }

    QString formatRow(QStringList const& cells)
    {
        QString out = QStringLiteral("| ");
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += QStringLiteral(" | ");
            out += trimmed(cells[i]);
        }
        out += QStringLiteral(" |");
        return out;
    }

    QStringList fitted(QStringList cells, qsizetype width, QString const& filler)
    {
        while (cells.size() < width)
            cells.push_back(filler);
        if (cells.size() > width)
            cells.resize(width);
        return cells;
    }

} // namespace

QString normalizeBracketedUrls(QString const& text)
{
    if (nextBracketedUrl(text, 0).begin < 0)
        return text;
    QStringList lines = splitLines(text);
    bool inFence = false;
    for (QString& line : lines) {
        if (isFenceLine(line)) {
            inFence = !inFence;
            continue;
        }
        if (!inFence)
            line = normalizeLine(line);
    }
    return joinLines(lines);
}

QString stripCitationBlocks(QString const& text)
{
    if (indexOfAsciiCi(text, citationsOpen) < 0)
        return stripStrayProtocolTags(text);
    QStringList const lines = splitLines(text);
    QStringList out;
    bool inFence = false;
    bool inBlock = false;
    for (QString const& line : lines) {
        if (isFenceLine(line)) {
            inFence = !inFence;
            if (!inBlock)
                out.push_back(line);
            continue;
        }
        if (inFence) {
            out.push_back(line);
            continue;
        }
        QString buffer;
        qsizetype pos = 0;
        std::optional<BacktickRuns> runs;
        while (true) {
            if (inBlock) {
                qsizetype const close = indexOfAsciiCi(line, citationsClose, pos);
                if (close < 0)
                    break;
                pos = close + citationsClose.size();
                inBlock = false;
                continue;
            }
            qsizetype open = indexOfAsciiCi(line, citationsOpen, pos);
            if (open >= 0) {
                if (!runs)
                    runs.emplace(line);
                open = indexOfCitationOpen(line, *runs, pos);
            }
            if (open < 0) {
                buffer += QStringView(line).mid(pos);
                break;
            }
            buffer += QStringView(line).mid(pos, open - pos);
            pos = open + citationsOpen.size();
            qsizetype const close = indexOfAsciiCi(line, citationsClose, pos);
            if (close < 0) {
                inBlock = true;
                break;
            }
            pos = close + citationsClose.size();
        }
        QStringView const kept = rightTrimmed(buffer);
        if (!kept.isEmpty())
            out.push_back(kept.toString());
        else if (isBlank(line) && !inBlock)
            out.push_back(QString());
    }
    return rightTrimmed(stripStrayProtocolTags(joinLines(out))).toString();
}

QString normalizeMarkdownTables(QString const& text)
{
    if (!text.contains(u'|'))
        return text;
    QStringList const lines = splitLines(text);
    QStringList out;
    bool inFence = false;
    bool changed = false;
    qsizetype i = 0;
    while (i < lines.size()) {
        QString const& line = lines[i];
        if (isFenceLine(line)) {
            inFence = !inFence;
            out.push_back(line);
            ++i;
            continue;
        }
        if (inFence || i + 1 >= lines.size() || !isTableHeader(lines, i)) {
            out.push_back(line);
            ++i;
            continue;
        }
        changed = true;
        if (!out.isEmpty() && !isBlank(out.back()))
            out.push_back(QString());
        QStringList const header = splitRow(line);
        qsizetype const width = header.size();
        out.push_back(formatRow(header));
        out.push_back(formatRow(fitted(splitRow(lines[i + 1]), width, QStringLiteral("---"))));
        i += 2;
        QStringList surplus;
        while (i < lines.size() && !isBlank(lines[i]) && lines[i].contains(u'|')) {
            QStringList row = splitRow(lines[i]);
            for (qsizetype k = width; k < row.size(); ++k)
                surplus.push_back(row[k]);
            out.push_back(formatRow(fitted(std::move(row), width, QString())));
            ++i;
        }
        bool const followed = i < lines.size() && !isBlank(lines[i]);
        QStringList kept;
        for (QString const& cell : surplus) {
            QStringView const t = trimmed(cell);
            if (!t.isEmpty())
                kept.push_back(t.toString());
        }
        if (!kept.isEmpty()) {
            out.push_back(QString());
            out.push_back(kept.join(QStringLiteral(" | ")));
        }
        if (followed)
            out.push_back(QString());
    }
    return changed ? joinLines(out) : text;
}

QString healStreamingMarkdown(QString const& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool const lineStart = i == 0 || isLineTerminator(text[i - 1]);
        if (lineStart && QStringView(text).mid(i).startsWith(u"```"))
            ++count;
    }
    if (count % 2 == 0)
        return text;
    return text + QStringLiteral("\n```");
}

QString runMarkdownChain(MarkdownChain chain, QString const& text, Streaming streaming)
{
    switch (chain) {
    case MarkdownChain::Chat: {
        QString t = normalizeBracketedUrls(text);
        t = stripCitationBlocks(t);
        t = normalizeMarkdownTables(t);
        t = mermaidFencesToHtml(t, streaming);
        t = sectionFencesToHtml(t, streaming);
        if (streaming == Streaming::Yes)
            t = healStreamingMarkdown(t);
        return t;
    }
    case MarkdownChain::Document:
        return normalizeMarkdownTables(stripCitationBlocks(text));
    case MarkdownChain::Plain: {
        QString const t = normalizeMarkdownTables(stripCitationBlocks(text));
        return isBlank(t) ? QStringLiteral("_Empty note_") : t;
    }
    }
    return text;
}

} // namespace tessarin::markdown
