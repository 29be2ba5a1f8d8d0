#include "app/packages/markdown_kit/core/text_util.h"
#include "app/packages/markdown_kit/markdown_kit.h"

#include <QDesktopServices>
#include <QRegularExpression>

// The link policy: how a URL is found in a citation or link text, how citations are
// labelled, shortened to their site and grouped, how the links of a markdown text are
// listed, and how a link is opened. The patterns run on short citation and link texts.

namespace tessarin::markdown {

using namespace detail;

namespace {

    // The white-space set of the renderer, as a character class.
    QString const& whiteClass()
    {
        static QString const cls = QStringLiteral(
            "[\\x{0009}-\\x{000D}\\x{0020}\\x{0085}\\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
            "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
        return cls;
    }
    QString const& notWhiteInside() // the same set, for use inside a negated class
    {
        static QString const cls = QStringLiteral(
            "\\x{0009}-\\x{000D}\\x{0020}\\x{0085}\\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
            "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");
        return cls;
    }

    QRegularExpression const& citationLink()
    {
        static QRegularExpression const re(QStringLiteral("\\[([^\\]]*)\\]\\(") + whiteClass()
            + QStringLiteral("*(https?://[^)") + notWhiteInside() + QStringLiteral("]+)") + whiteClass()
            + QStringLiteral("*\\)"));
        return re;
    }

    bool isFileExtension(QString const& label)
    {
        static QStringList const extensions {
            u"doc"_qs,
            u"docx"_qs,
            u"pdf"_qs,
            u"txt"_qs,
            u"md"_qs,
            u"markdown"_qs,
            u"csv"_qs,
            u"json"_qs,
            u"xml"_qs,
            u"png"_qs,
            u"jpg"_qs,
            u"jpeg"_qs,
            u"gif"_qs,
            u"webp"_qs,
            u"bmp"_qs,
            u"svg"_qs,
            u"xls"_qs,
            u"xlsx"_qs,
            u"ppt"_qs,
            u"pptx"_qs,
            u"rtf"_qs,
            u"zip"_qs,
            u"tex"_qs,
            u"html"_qs,
            u"htm"_qs,
        };
        return extensions.contains(label);
    }

    QString hostOf(QString const& text)
    {
        QUrl const url(text, QUrl::StrictMode);
        return url.isValid() ? url.host() : QString();
    }

    QString stripTrailingPunctuation(QString text)
    {
        while (!text.isEmpty() && QStringView(u".,;:!?").contains(text.back()))
            text.chop(1);
        return text;
    }

} // namespace

QString MarkdownLink::toString() const
{
    return QStringLiteral("MarkdownLink(text: ") + text + QStringLiteral(", url: ") + url + QStringLiteral(", title: ")
        + (title ? *title : u"null"_qs) + QStringLiteral(")");
}

size_t qHash(MarkdownLink const& link, size_t seed) noexcept
{
    return ::qHash(link.text, seed) ^ ::qHash(link.url, seed) ^ (link.title ? ::qHash(*link.title, seed) : seed);
}

std::optional<QString> extractMarkdownLinkUrl(QString const& text)
{
    QString const t = trimmed(text).toString();
    if (t.isEmpty())
        return std::nullopt;
    static QRegularExpression const inParens(u"\\((https?://[^)"_qs + notWhiteInside() + QStringLiteral("]+)\\)"));
    static QRegularExpression const bare(u"https?://[^"_qs + notWhiteInside() + QStringLiteral(")>\\]]+"));
    static QRegularExpression const www(u"(www\\.[^"_qs + notWhiteInside() + QStringLiteral(")>\\]]+)"));
    static QRegularExpression const domain(
        u"\\b([a-z0-9-]+(?:\\.[a-z0-9-]+)*\\.[a-z]{2,}(?:/[^"_qs + notWhiteInside() + QStringLiteral(")>\\]]*)?)"));
    std::optional<QString> result;
    if (auto m = inParens.match(t); m.hasMatch())
        result = m.captured(1);
    else if (auto m = bare.match(t); m.hasMatch())
        result = m.captured(0);
    else if (auto m = www.match(t); m.hasMatch())
        result = u"https://"_qs + m.captured(1);
    else if (auto m = domain.match(t); m.hasMatch()) {
        QString const found = m.captured(1);
        QString const site = found.section(u'/', 0, 0);
        if (isFileExtension(site.section(u'.', -1).toLower()))
            return std::nullopt;
        result = u"https://"_qs + found;
    }
    if (!result)
        return std::nullopt;
    return stripTrailingPunctuation(*result);
}

QString citationDisplayLabel(QString const& citation)
{
    QString const t = trimmed(citation).toString();
    auto const m = citationLink().match(t);
    if (!m.hasMatch())
        return t;
    QString const label = trimmed(m.captured(1)).toString();
    if (label.isEmpty())
        return t;
    QString const rest = trimmed(QStringView(t).mid(m.capturedEnd(0))).toString();
    return rest.isEmpty() ? label : label + u' ' + rest;
}

QString shortenMarkdownCitation(QString const& citation)
{
    QString const t = trimmed(citation).toString();
    if (auto const m = citationLink().match(t); m.hasMatch()) {
        QString host = hostOf(m.captured(2));
        if (!host.isEmpty())
            return host.startsWith(u"www.") ? host.mid(4) : host;
    }
    if (QString const host = hostOf(t); !host.isEmpty()) {
        qsizetype const www = host.indexOf(u"www.");
        return www < 0 ? host : host.left(www) + host.mid(www + 4);
    }
    QStringList words;
    qsizetype p = 0;
    while (words.size() < 2 && p < t.size()) {
        while (p < t.size() && isWhite(t[p]))
            ++p;
        qsizetype const start = p;
        while (p < t.size() && !isWhite(t[p]))
            ++p;
        if (p > start)
            words.push_back(t.mid(start, p - start));
    }
    QString const firstTwo = words.join(u' ');
    if (firstTwo.size() < 25)
        return firstTwo.isEmpty() ? u"source"_qs : firstTwo;
    return trimmed(QStringView(t).left(24)).toString() + QStringLiteral("…");
}

std::vector<CitationGroup> groupCitations(QStringList const& citations)
{
    std::vector<CitationGroup> groups;
    QHash<QString, size_t> byLabel;
    for (QString const& citation : citations) {
        QString const t = trimmed(citation).toString();
        if (t.isEmpty())
            continue;
        QString const label = shortenMarkdownCitation(t);
        auto const found = byLabel.constFind(label);
        if (found == byLabel.constEnd()) {
            byLabel.insert(label, groups.size());
            groups.push_back(CitationGroup { label, { t } });
        } else {
            groups[*found].citations.push_back(t);
        }
    }
    return groups;
}

std::vector<MarkdownLink> extractLinks(QString const& markdown)
{
    std::vector<MarkdownLink> links;
    for (MarkdownNode const& node : parseMarkdownNodes(markdown)) {
        if (node.kind != u"a")
            continue;
        QString const href = node.attributes.value(QStringLiteral("href"));
        if (href.isEmpty())
            continue;
        std::optional<QString> title;
        if (auto const t = node.attributes.constFind(QStringLiteral("title")); t != node.attributes.constEnd())
            title = *t;
        links.push_back(MarkdownLink { trimmed(node.text).toString(), href, title });
    }
    return links;
}

bool DesktopUrlLauncher::canOpen(QUrl const& url)
{
    QString const scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https");
}

bool DesktopUrlLauncher::open(QUrl const& url) { return QDesktopServices::openUrl(url); }

QCoro::Task<bool> openMarkdownLink(UrlLauncher& launcher, QString text)
{
    auto const found = extractMarkdownLinkUrl(text);
    if (!found)
        co_return false;
    QUrl const url(*found, QUrl::StrictMode);
    if (!url.isValid())
        co_return false;
    try {
        if (!launcher.canOpen(url))
            co_return true;
        co_return launcher.open(url);
    } catch (...) {
        // A launcher that fails is not the text's fault: nothing is reported.
        co_return true;
    }
}

} // namespace tessarin::markdown
