#include "app/packages/agent_harness/web/search.h"

#include "app/packages/agent_harness/web/html_text.h"

#include <QRegularExpression>
#include <QSet>

namespace tessarin::agent_harness {

namespace {

    QString collectText(std::vector<HtmlToken> const& tokens, qsizetype from, qsizetype to)
    {
        QString raw;
        for (qsizetype i = from; i < to; ++i)
            if (auto const* text = std::get_if<HtmlText>(&tokens[i]))
                raw += text->text;
        return stripHtmlTags(raw);
    }

    std::optional<QString> nonEmpty(QString text)
    {
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }

    std::optional<WebSearchSource> parseResultBlock(std::vector<HtmlToken> const& tokens, qsizetype from, qsizetype to)
    {
        std::optional<QString> url;
        std::optional<QString> title;
        std::optional<QString> snippet;
        for (qsizetype i = from; i < to; ++i) {
            auto const* tag = std::get_if<HtmlTag>(&tokens[i]);
            if (!tag || tag->isClosing)
                continue;
            if (!url && tag->name == u"a" && tag->hasClass(u"result__a")) {
                qsizetype const end = std::min(skipHtmlSubtree(tokens, i), to);
                url = unwrapDuckDuckGoUrl(tag->attribute(u"href"));
                title = nonEmpty(collectText(tokens, i + 1, end));
                i = end;
            } else if (!snippet && (tag->name == u"a" || tag->name == u"div" || tag->name == u"span")
                && tag->hasClass(u"result__snippet")) {
                qsizetype const end = std::min(skipHtmlSubtree(tokens, i), to);
                snippet = nonEmpty(collectText(tokens, i + 1, end));
                i = end;
            }
        }
        if (!url || !title)
            return std::nullopt;
        return WebSearchSource { *title, *url, snippet };
    }

    WebSearchException searchFailure(QString message)
    {
        return WebSearchException { QStringLiteral("duckduckgo"), std::move(message) };
    }

} // namespace

std::optional<QString> unwrapDuckDuckGoUrl(QString const& href)
{
    if (href.isEmpty())
        return std::nullopt;
    QString text = href;
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    static QRegularExpression const uddg(QStringLiteral("[?&]uddg=([^&]+)"));
    auto const match = uddg.match(text);
    if (match.hasMatch()) {
        QByteArray const encoded = match.captured(1).toUtf8();
        // A value that is not valid percent-encoded UTF-8 does not decode.
        QByteArray const bytes = QByteArray::fromPercentEncoding(encoded);
        QString const decoded = QString::fromUtf8(bytes);
        if (decoded.contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD"))
            return std::nullopt;
        return decoded;
    }
    if (text.startsWith(QStringLiteral("//")))
        return QStringLiteral("https:") + text;
    if (text.startsWith(QStringLiteral("http://")) || text.startsWith(QStringLiteral("https://")))
        return text;
    return std::nullopt;
}

bool isDuckDuckGoAnomalyPage(QString const& page)
{
    return page.contains(QStringLiteral("anomaly-modal")) || page.contains(QStringLiteral("anomaly.js"));
}

std::vector<WebSearchSource> parseDuckDuckGoResults(QString const& page, int count)
{
    std::vector<HtmlToken> const tokens = scanHtml(page);
    std::vector<WebSearchSource> sources;
    QSet<QString> seen;
    for (qsizetype i = 0; i < qsizetype(tokens.size()) && int(sources.size()) < count; ++i) {
        auto const* tag = std::get_if<HtmlTag>(&tokens[i]);
        if (!tag || tag->isClosing || tag->name != u"div" || !tag->hasClass(u"result"))
            continue;
        qsizetype const end = skipHtmlSubtree(tokens, i);
        auto source = parseResultBlock(tokens, i + 1, end);
        if (source && !seen.contains(source->url)) {
            seen.insert(source->url);
            sources.push_back(std::move(*source));
        }
        i = end;
    }
    return sources;
}

DuckDuckGoSearchProvider::DuckDuckGoSearchProvider(QUrl base)
    : m_base(std::move(base))
{
}

QCoro::Task<std::expected<WebSearchResponse, WebSearchException>> DuckDuckGoSearchProvider::search(
    WebSearchRequest const& request) const
{
    auto http = std::make_shared<HttpFetchRequest>();
    http->method = "POST";
    http->url = m_base;
    http->url.setPath(QStringLiteral("/html/"));
    QUrl root = m_base;
    root.setPath(QStringLiteral("/"));
    // A form body: every reserved character of a value is encoded, "+" and "&" included.
    http->body = "q=" + QUrl::toPercentEncoding(request.query) + "&kl=us-en&b=";
    http->headers = {
        { "Content-Type", "application/x-www-form-urlencoded" },
        { "User-Agent",
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
            "Safari/537.36" },
        { "Referer", root.toString().toUtf8() },
    };
    FetchLimits const limits { request.timeout, maxSearchPageBytes, request.timeout, std::nullopt, false, nullptr };
    FetchOutcome const answer = co_await fetchHttp(*request.client, *http, limits);
    if (!answer) {
        if (answer.error().kind == FetchFailureKind::timeout)
            co_return std::unexpected(searchFailure(QStringLiteral("DuckDuckGo request timed out")));
        co_return std::unexpected(
            searchFailure(QStringLiteral("DuckDuckGo request failed: ") + answer.error().message));
    }
    if (answer->statusCode < 200 || answer->statusCode > 299)
        co_return std::unexpected(
            searchFailure(QStringLiteral("DuckDuckGo HTML error (") + QString::number(answer->statusCode) + u')'));
    if (isDuckDuckGoAnomalyPage(answer->body))
        co_return std::unexpected(searchFailure(QStringLiteral(
            "DuckDuckGo blocked the request with a bot-detection challenge. Configure a keyed provider (BRAVE_API_KEY, "
            "TAVILY_API_KEY) for reliable web search.")));
    co_return WebSearchResponse { parseDuckDuckGoResults(answer->body, request.count) };
}

} // namespace tessarin::agent_harness
