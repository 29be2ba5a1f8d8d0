#include "app/packages/agent_harness/web/html_text.h"

#include <QRegularExpression>
#include <QSet>
#include <array>

namespace tessarin::agent_harness {

namespace {

    bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    QSet<QString> const& knownTags()
    {
        static QSet<QString> const names = [] {
            QSet<QString> set;
            for (char const* name :
                { "a", "abbr", "address", "area", "article", "aside", "audio", "b", "base", "bdi", "bdo", "blockquote",
                    "body", "br", "button", "canvas", "caption", "cite", "code", "col", "colgroup", "data", "datalist",
                    "dd", "del", "details", "dfn", "dialog", "div", "dl", "dt", "em", "embed", "fieldset", "figcaption",
                    "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr",
                    "html", "i", "iframe", "img", "input", "ins", "kbd", "label", "legend", "li", "link", "main", "map",
                    "mark", "menu", "meta", "meter", "nav", "noscript", "object", "ol", "optgroup", "option", "output",
                    "p", "picture", "pre", "progress", "q", "rp", "rt", "ruby", "s", "samp", "script", "search",
                    "section", "select", "slot", "small", "source", "span", "strong", "style", "sub", "summary", "sup",
                    "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "time", "title", "tr",
                    "track", "u", "ul", "var", "video", "wbr", "svg", "g", "path", "circle", "rect", "line", "polyline",
                    "polygon", "ellipse", "defs", "use", "symbol", "text", "tspan", "clippath", "mask", "pattern",
                    "lineargradient", "radialgradient", "stop", "image", "foreignobject", "desc", "animate" })
                set.insert(QString::fromLatin1(name));
            return set;
        }();
        return names;
    }

    bool isVoidElement(QString const& name)
    {
        static QSet<QString> const names { "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
            "param", "source", "track", "wbr" };
        return names.contains(name);
    }

    char16_t namedReference(QString const& name)
    {
        static QHash<QString, char16_t> const table {
            { "amp", u'&' },
            { "lt", u'<' },
            { "gt", u'>' },
            { "quot", u'"' },
            { "apos", u'\'' },
            { "nbsp", u' ' },
            { "mdash", u'\u2014' },
            { "ndash", u'\u2013' },
            { "hellip", u'\u2026' },
            { "lsquo", u'\u2018' },
            { "rsquo", u'\u2019' },
            { "ldquo", u'\u201C' },
            { "rdquo", u'\u201D' },
            { "laquo", u'\u00AB' },
            { "raquo", u'\u00BB' },
            { "copy", u'\u00A9' },
            { "reg", u'\u00AE' },
            { "trade", u'\u2122' },
            { "deg", u'\u00B0' },
            { "plusmn", u'\u00B1' },
            { "times", u'\u00D7' },
            { "divide", u'\u00F7' },
            { "middot", u'\u00B7' },
            { "micro", u'\u00B5' },
            { "bull", u'\u2022' },
            { "dagger", u'\u2020' },
            { "permil", u'\u2030' },
            { "prime", u'\u2032' },
            { "euro", u'\u20AC' },
            { "pound", u'\u00A3' },
            { "yen", u'\u00A5' },
            { "cent", u'\u00A2' },
            { "sect", u'\u00A7' },
            { "para", u'\u00B6' },
            { "szlig", u'\u00DF' },
        };
        return table.value(name.toLower(), 0);
    }

    bool isTagStart(QChar c) { return isAsciiLetter(c) || c == u'/' || c == u'!' || c == u'?'; }

    // The index of the ">" that ends the tag whose inside starts at `from`, or -1.
    qsizetype findTagEnd(QStringView html, qsizetype from)
    {
        QChar quote;
        for (qsizetype i = from; i < html.size(); ++i) {
            QChar const c = html[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return i;
            }
        }
        return -1;
    }

    // The name in lower case. Known names come from one shared set, so a page's many tags
    // share their names instead of each allocating its own.
    QString lowerTagName(QStringView name)
    {
        constexpr qsizetype longestKnown = 14; // "foreignobject", "lineargradient"
        if (name.size() <= longestKnown) {
            char16_t lower[longestKnown];
            for (qsizetype i = 0; i < name.size(); ++i) {
                char16_t const c = name[i].unicode();
                lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            }
            // A QString over the stack buffer, used only for the look-up.
            QString const key = QString::fromRawData(reinterpret_cast<QChar const*>(lower), name.size());
            auto const found = knownTags().constFind(key);
            if (found != knownTags().constEnd())
                return *found;
        }
        return name.toString().toLower();
    }

    // The white space of the tag grammar: ASCII blanks, tabs, line and page breaks.
    bool isTagSpace(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
    bool isAttributeNameStart(QChar c) { return isAsciiLetter(c) || c == u'_' || c == u':'; }
    bool isAttributeNameChar(QChar c) { return isAttributeNameStart(c) || isAsciiDigit(c) || c == u'.' || c == u'-'; }

    void setAttribute(HtmlTag& tag, QString name, QString value)
    {
        for (auto& [key, old] : tag.attributes) {
            if (key == name) {
                old = std::move(value);
                return;
            }
        }
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }

    // Every attribute in the text after the tag's name: a name, then optionally "=" and a
    // double-quoted, single-quoted or bare value. Anything else is passed over.
    void parseAttributes(HtmlTag& tag, QStringView rest)
    {
        qsizetype i = 0;
        qsizetype const n = rest.size();
        while (i < n) {
            if (!isAttributeNameStart(rest[i])) {
                ++i;
                continue;
            }
            qsizetype const nameStart = i;
            while (i < n && isAttributeNameChar(rest[i]))
                ++i;
            QString name = rest.mid(nameStart, i - nameStart).toString();
            name = std::move(name).toLower();
            qsizetype j = i;
            while (j < n && isTagSpace(rest[j]))
                ++j;
            QString value;
            if (j < n && rest[j] == u'=') {
                qsizetype k = j + 1;
                while (k < n && isTagSpace(rest[k]))
                    ++k;
                qsizetype end = -1;
                if (k < n && (rest[k] == u'"' || rest[k] == u'\'')) {
                    end = rest.indexOf(rest[k], k + 1);
                    if (end >= 0) {
                        value = rest.mid(k + 1, end - k - 1).toString();
                        ++end;
                    }
                }
                if (end < 0 && k < n) {
                    // A bare value, also what an unterminated quote leaves.
                    end = k;
                    while (end < n && !isTagSpace(rest[end]) && rest[end] != u'>')
                        ++end;
                    if (end > k)
                        value = rest.mid(k, end - k).toString();
                    else
                        end = -1;
                }
                if (end >= 0)
                    j = end;
            }
            setAttribute(tag, std::move(name), std::move(value));
            i = std::max(i, j);
        }
    }

    std::optional<HtmlTag> parseTag(QStringView inside)
    {
        qsizetype i = 0;
        HtmlTag tag;
        if (i < inside.size() && inside[i] == u'/') {
            tag.isClosing = true;
            ++i;
        }
        while (i < inside.size() && isTagSpace(inside[i]))
            ++i;
        if (i >= inside.size() || !isAsciiLetter(inside[i]))
            return std::nullopt;
        qsizetype const nameStart = i;
        while (i < inside.size() && (isAsciiLetter(inside[i]) || isAsciiDigit(inside[i]) || inside[i] == u'-'))
            ++i;
        tag.name = lowerTagName(inside.mid(nameStart, i - nameStart));
        QStringView const rest = inside.mid(i);
        QStringView trimmedRest = rest;
        while (!trimmedRest.isEmpty() && trimmedRest.back().isSpace())
            trimmedRest.chop(1);
        tag.selfClosing = trimmedRest.endsWith(u'/') || isVoidElement(tag.name);
        parseAttributes(tag, rest);
        return tag;
    }

    bool appendCodePoint(QString& out, QStringView digits, int base)
    {
        bool ok = false;
        qulonglong const value = digits.toULongLong(&ok, base);
        // Above the last code point there is no character; such references stay as written.
        if (!ok || value > 0x10FFFF)
            return false;
        char32_t const code = char32_t(value);
        out += QString::fromUcs4(&code, 1);
        return true;
    }

    bool isHexDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

} // namespace

QStringList HtmlTag::classTokens() const
{
    QStringList tokens;
    QString const value = attribute(u"class");
    qsizetype start = -1;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        bool const space = i == value.size() || value[i].isSpace();
        if (space && start >= 0) {
            tokens << value.mid(start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return tokens;
}

bool HtmlTag::hasClass(QStringView token) const { return classTokens().contains(token); }

bool HtmlTag::hasAttribute(QStringView name) const
{
    return std::any_of(attributes.begin(), attributes.end(), [name](auto const& a) { return a.first == name; });
}

QString HtmlTag::attribute(QStringView name) const
{
    for (auto const& [key, value] : attributes)
        if (key == name)
            return value;
    return {};
}

bool isKnownHtmlTag(QString const& name) { return name.contains(u'-') || knownTags().contains(name); }

std::vector<HtmlToken> scanHtml(QStringView html)
{
    std::vector<HtmlToken> tokens;
    tokens.reserve(std::size_t(html.size() / 16));
    qsizetype p = 0;
    while (p < html.size()) {
        qsizetype const open = html.indexOf(u'<', p);
        if (open < 0) {
            tokens.emplace_back(HtmlText { html.mid(p).toString() });
            break;
        }
        if (open > p)
            tokens.emplace_back(HtmlText { html.mid(p, open - p).toString() });
        p = open + 1;
        if (p >= html.size() || !isTagStart(html[p])) {
            tokens.emplace_back(HtmlText { QStringLiteral("<") });
            continue;
        }
        QStringView const at = html.mid(open);
        if (at.startsWith(QLatin1String("<!--"))) {
            qsizetype const end = html.indexOf(QLatin1String("-->"), open + 4);
            if (end < 0)
                break;
            p = end + 3;
            continue;
        }
        if (at.size() > 1 && at[0] == u'<' && (at[1] == u'!' || at[1] == u'?')) {
            qsizetype const end = html.indexOf(u'>', open + 2);
            if (end < 0)
                break;
            p = end + 1;
            continue;
        }
        qsizetype const end = findTagEnd(html, p);
        if (end < 0) {
            tokens.emplace_back(HtmlText { at.toString() });
            break;
        }
        if (auto tag = parseTag(html.mid(p, end - p))) {
            if (isKnownHtmlTag(tag->name))
                tokens.emplace_back(std::move(*tag));
            else
                tokens.emplace_back(HtmlText { html.mid(open, end + 1 - open).toString() });
        }
        p = end + 1;
    }
    return tokens;
}

qsizetype skipHtmlSubtree(std::vector<HtmlToken> const& tokens, qsizetype start)
{
    auto const& first = std::get<HtmlTag>(tokens[start]);
    if (first.selfClosing)
        return start;
    qsizetype depth = 1;
    for (qsizetype i = start + 1; i < qsizetype(tokens.size()); ++i) {
        auto const* tag = std::get_if<HtmlTag>(&tokens[i]);
        if (!tag || tag->name != first.name)
            continue;
        if (tag->isClosing)
            --depth;
        else if (!tag->selfClosing)
            ++depth;
        if (depth == 0)
            return i;
    }
    return qsizetype(tokens.size()) - 1;
}

QString decodeHtmlEntities(QString const& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        QChar const c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        // A reference: "&#" [xX]? hex digits ";" or "&" letter (letter|digit)* ";".
        qsizetype j = i + 1;
        bool decoded = false;
        if (j < text.size() && text[j] == u'#') {
            ++j;
            bool const hex = j < text.size() && (text[j] == u'x' || text[j] == u'X');
            if (hex)
                ++j;
            qsizetype const digitsStart = j;
            while (j < text.size() && isHexDigit(text[j]))
                ++j;
            if (j > digitsStart && j < text.size() && text[j] == u';')
                decoded = appendCodePoint(out, QStringView(text).mid(digitsStart, j - digitsStart), hex ? 16 : 10);
        } else if (j < text.size() && isAsciiLetter(text[j])) {
            while (j < text.size() && (isAsciiLetter(text[j]) || isAsciiDigit(text[j])))
                ++j;
            if (j < text.size() && text[j] == u';') {
                if (char16_t const named = namedReference(text.mid(i + 1, j - i - 1))) {
                    out += QChar(named);
                    decoded = true;
                }
            }
        }
        if (decoded) {
            i = j + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString collapseWhiteSpace(QString const& text)
{
    // Most stretches hold nothing to collapse; they are shared, not copied.
    bool plain = true;
    for (qsizetype i = 0; i < text.size() && plain; ++i)
        plain = text[i] == u' ' ? i + 1 == text.size() || !text[i + 1].isSpace() : !text[i].isSpace();
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (QChar const c : text) {
        if (c.isSpace()) {
            if (!inRun)
                out += u' ';
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

QString stripHtmlTags(QString const& text)
{
    static QRegularExpression const tag(QStringLiteral("<[^>]*>"));
    QString stripped = text;
    stripped.replace(tag, QStringLiteral(" "));
    return collapseWhiteSpace(decodeHtmlEntities(stripped)).trimmed();
}

std::optional<QString> extractHtmlTitle(QString const& html)
{
    static QRegularExpression const title(
        QStringLiteral("<title\\b[^>]*>([\\s\\S]*?)</title>"), QRegularExpression::CaseInsensitiveOption);
    auto const match = title.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    QString const text = stripHtmlTags(match.captured(1));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace tessarin::agent_harness
