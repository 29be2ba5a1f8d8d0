#include "app/packages/markdown_kit/core/text_util.h"
#include "app/packages/markdown_kit/markdown_kit.h"

// Diagram ("mermaid") and section fences: the fence grammar and the text forms the chat
// view and the plain-text previews use. Each form returns its input itself when the text
// does not mention its keyword, since the chat view applies them on every streamed chunk.

namespace tessarin::markdown {

using namespace detail;

std::optional<MarkdownFence> markdownFenceAt(QString const& line)
{
    QStringView const t = rightTrimmed(line);
    qsizetype i = 0;
    while (i < t.size() && i < 3 && t[i] == u' ')
        ++i;
    if (i >= t.size() || (t[i] != u'`' && t[i] != u'~'))
        return std::nullopt;
    QChar const c = t[i];
    qsizetype j = i;
    while (j < t.size() && t[j] == c)
        ++j;
    if (j - i < 3)
        return std::nullopt;
    QStringView const rest = t.mid(j);
    // The info string runs to the end of its line: a line break character inside it means
    // the line opens nothing.
    for (QChar ch : rest)
        if (isLineTerminator(ch))
            return std::nullopt;
    return MarkdownFence { t.mid(i, j - i).toString(), trimmed(rest).toString() };
}

bool isMarkdownFenceClose(QString const& line, QChar fenceChar, qsizetype minimumRun)
{
    QStringView const t = rightTrimmed(line);
    qsizetype i = 0;
    while (i < t.size() && i < 3 && t[i] == u' ')
        ++i;
    qsizetype j = i;
    while (j < t.size() && t[j] == fenceChar)
        ++j;
    return j - i >= minimumRun && isBlank(t.mid(j));
}

QString sectionTitle(QString const& info)
{
    QString const fallback = QStringLiteral("Section");
    QStringView const t = trimmed(info);
    if (!startsWithAsciiCi(t, 0, QLatin1StringView("section")))
        return fallback;
    QStringView rest = t.mid(7);
    if (rest.isEmpty() || (rest[0] != u' ' && rest[0] != u'\t'))
        return fallback;
    for (QChar ch : rest)
        if (isLineTerminator(ch))
            return fallback;
    QStringView const title = trimmed(rest);
    return title.isEmpty() ? fallback : title.toString();
}

namespace {

    enum class FenceKind { Mermaid, Section };

    QLatin1StringView keywordOf(FenceKind kind)
    {
        return kind == FenceKind::Mermaid ? QLatin1StringView("mermaid") : QLatin1StringView("section");
    }

    bool fenceIsOfKind(MarkdownFence const& fence, FenceKind kind)
    {
        QStringView const info = fence.info;
        qsizetype end = 0;
        while (end < info.size() && !isWhite(info[end]))
            ++end;
        QLatin1StringView const word = keywordOf(kind);
        return end == word.size() && startsWithAsciiCi(info, 0, word);
    }

    // The index of the fence's closing line after `open`, or -1 when it never closes.
    qsizetype closingLine(QStringList const& lines, qsizetype open, MarkdownFence const& fence)
    {
        for (qsizetype k = open + 1; k < lines.size(); ++k)
            if (isMarkdownFenceClose(lines[k], fence.marker[0], fence.marker.size()))
                return k;
        return -1;
    }

    QString escapeAttribute(QString const& text)
    {
        QString out;
        out.reserve(text.size());
        for (QChar c : text) {
            switch (c.unicode()) {
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            default:
                out += c;
            }
        }
        return out;
    }

    enum class Form { Tags, Plain };

    // The one walk behind every text form: other fences are copied whole (so fences inside
    // them are never rewritten); a fence of `kind` goes to `replace`.
    QString walkFences(QString const& text, FenceKind kind, Form form, Streaming streaming)
    {
        if (indexOfAsciiCi(text, keywordOf(kind)) < 0)
            return text;
        QStringList const lines = splitLines(text);
        QStringList out;
        bool changed = false;
        auto blankBefore = [&out] {
            if (!out.isEmpty() && !isBlank(out.back()))
                out.push_back(QString());
        };
        auto copy = [&](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k)
                out.push_back(lines[k]);
        };
        qsizetype i = 0;
        while (i < lines.size()) {
            auto const fence = markdownFenceAt(lines[i]);
            if (!fence) {
                out.push_back(lines[i++]);
                continue;
            }
            qsizetype const close = closingLine(lines, i, *fence);
            qsizetype const bodyEnd = close >= 0 ? close : lines.size();
            bool const ours = fenceIsOfKind(*fence, kind);
            if (!ours || (form == Form::Tags && close < 0 && streaming == Streaming::No)) {
                copy(i, close >= 0 ? close + 1 : lines.size());
                if (close < 0)
                    break;
                i = close + 1;
                continue;
            }
            changed = true;
            bool const nextIsText = close >= 0 && close + 1 < lines.size() && !isBlank(lines[close + 1]);
            blankBefore();
            if (form == Form::Tags) {
                if (kind == FenceKind::Mermaid)
                    out.push_back(QStringLiteral("<mermaid>"));
                else
                    out.push_back(QStringLiteral("<section-box title=\"") + escapeAttribute(sectionTitle(fence->info))
                        + QStringLiteral("\">"));
                copy(i + 1, bodyEnd);
                if (close < 0)
                    break;
                out.push_back(
                    kind == FenceKind::Mermaid ? QStringLiteral("</mermaid>") : QStringLiteral("</section-box>"));
            } else if (kind == FenceKind::Mermaid) {
                out.push_back(QStringLiteral("[Diagram]"));
            } else {
                out.push_back(sectionTitle(fence->info));
                QString const body = joinLines(lines.mid(i + 1, bodyEnd - i - 1));
                QStringView const t = trimmed(body);
                if (!t.isEmpty()) {
                    out.push_back(QString());
                    out.append(t.toString().split(u'\n'));
                }
            }
            if (nextIsText)
                out.push_back(QString());
            if (close < 0)
                break;
            i = close + 1;
        }
        return changed ? joinLines(out) : text;
    }

} // namespace

QString mermaidFencesToHtml(QString const& text, Streaming streaming)
{
    return walkFences(text, FenceKind::Mermaid, Form::Tags, streaming);
}

QString sectionFencesToHtml(QString const& text, Streaming streaming)
{
    return walkFences(text, FenceKind::Section, Form::Tags, streaming);
}

QString stripMermaidFences(QString const& text)
{
    return walkFences(text, FenceKind::Mermaid, Form::Plain, Streaming::No);
}

QString stripSectionFences(QString const& text)
{
    return walkFences(text, FenceKind::Section, Form::Plain, Streaming::No);
}

} // namespace tessarin::markdown
