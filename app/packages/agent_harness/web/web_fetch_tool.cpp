#include "app/packages/agent_harness/web/web_fetch_tool.h"

#include "app/packages/agent_harness/file_tools/tool_args.h"
#include "app/packages/agent_harness/web/html_markdown.h"
#include "app/packages/agent_harness/web/html_text.h"

#include <QNetworkAccessManager>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace tessarin::agent_harness {

namespace {

    ToolFailure failure(QString message) { return ToolFailure::other(std::move(message)); }

    QString cap(QString const& text, WebSearchConfig const& config, QStringList* notes)
    {
        if (text.size() <= config.maxChars)
            return text;
        if (notes)
            *notes << QStringLiteral("content truncated at %1 characters").arg(config.maxChars);
        return text.left(config.maxChars);
    }

    std::optional<QUrl> parseFetchUrl(QString const& text)
    {
        QUrl const url(text, QUrl::StrictMode);
        QString const scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
            return std::nullopt;
        return url;
    }

    ToolFailure failureOf(FetchFailure const& failed, QUrl const& url)
    {
        switch (failed.kind) {
        case FetchFailureKind::timeout:
            return failure(QStringLiteral("Timed out fetching ") + url.toString());
        case FetchFailureKind::refused:
            return failure(failed.message);
        case FetchFailureKind::cancelled:
            return ToolFailure::cancelled(failed.message.isEmpty() ? std::nullopt : std::optional(failed.message));
        case FetchFailureKind::transport:
            break;
        }
        return failure(QStringLiteral("Failed to fetch ") + url.toString() + QStringLiteral(": ") + failed.message);
    }

    // Converting a large page is work for a worker thread. Made outside any coroutine body:
    // g++ 12 destroys the captures of a lambda made inside one twice.
    QFuture<std::expected<QString, ToolFailure>> renderInBackground(WebPage page, WebSearchConfig config)
    {
        return QtConcurrent::run([page = std::move(page), config] { return renderWebPage(page, config); });
    }

    struct FetchCall {
        WebSearchConfig config;
        WebFetchOptions options;
        QString argument; // trimmed
        QUrl url;
        CancelTokenPtr token;
    };

    QCoro::Task<ToolOutcome> executeWebFetch(std::shared_ptr<FetchCall const> held)
    {
        FetchCall const& call = *held;
        // One client per call; it goes, with its connections, when the call ends.
        QNetworkAccessManager network;
        WebFetchContext context { &network,
            FetchLimits {
                call.config.timeout, call.config.maxBytes, wholeFetchLimit, call.options.policy, true, call.token } };
        for (auto const& handler : defaultWebSiteHandlers(call.options.registryBase)) {
            if (auto cancelled = cancellationOf(call.token))
                co_return std::unexpected(*cancelled);
            auto answer = co_await handler->tryFetch(call.url, context);
            if (answer)
                co_return ToolExecutionResult::text(cap(answer->markdown, call.config, nullptr)
                    + QStringLiteral("\n\n[Fetched ") + call.argument + QStringLiteral(" via ") + answer->source
                    + u']');
        }
        FetchOutcome page = co_await context.fetch(call.url);
        if (!page)
            co_return std::unexpected(failureOf(page.error(), call.url));
        if (page->statusCode >= 400)
            co_return std::unexpected(failure(QStringLiteral("Failed to fetch ") + call.url.toString()
                + QStringLiteral(": HTTP ") + QString::number(page->statusCode)));
        if (auto cancelled = cancellationOf(call.token))
            co_return std::unexpected(*cancelled);
        QFuture<std::expected<QString, ToolFailure>> rendering = renderInBackground(std::move(*page), call.config);
        auto const text = co_await rendering;
        if (!text)
            co_return std::unexpected(text.error());
        co_return ToolExecutionResult::text(*text);
    }

} // namespace

std::expected<QString, ToolFailure> renderWebPage(WebPage const& page, WebSearchConfig const& config)
{
    QStringList notes;
    if (page.truncated)
        notes << QStringLiteral("page exceeded the %1-byte read cap").arg(config.maxBytes);
    QString content;
    static QStringList const htmlTypes { QString(), "text/html", "application/xhtml+xml" };
    static QStringList const textTypes { "text/plain", "text/markdown", "application/json", "text/csv",
        "application/xml", "text/xml" };
    if (htmlTypes.contains(page.contentType)) {
        QString const markdown = htmlToMarkdown(page.body, page.requestUrl);
        auto const title = extractHtmlTitle(page.body);
        if (title && !title->isEmpty() && !markdown.startsWith(QStringLiteral("# ") + *title))
            content = QStringLiteral("# ") + *title + QStringLiteral("\n\n") + markdown;
        else
            content = markdown;
    } else if (textTypes.contains(page.contentType)) {
        content = page.body.trimmed();
    } else {
        return std::unexpected(
            failure(QStringLiteral("Unsupported content type \"") + page.contentType + QStringLiteral("\" at ")
                + page.url.toString() + QStringLiteral(" (only HTML and plain-text content are supported)")));
    }
    if (content.isEmpty())
        return QStringLiteral("[No readable content at ") + page.url.toString() + u']';
    content = cap(content, config, &notes);
    if (notes.isEmpty())
        return content;
    return content + QStringLiteral("\n\n[") + notes.join(QStringLiteral(". ")) + u']';
}

AgentToolPtr webFetchTool(WebSearchConfig config, WebFetchOptions options)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("web_fetch");
    tool->label = QStringLiteral("web_fetch");
    tool->tier = ApprovalTier::read;
    tool->description = QStringLiteral("Fetch a web page and return its main content as Markdown: headings, link "
                                       "anchors, lists, and code blocks are preserved, navigation and boilerplate are "
                                       "stripped. Known sites (")
        + options.registryBase.host()
        + QStringLiteral(") are rendered via dedicated handlers. Use it to read pages found with web_search.");
    tool->parameters = Json {
        { "type", "object" },
        { "properties",
            Json { { "url", Json { { "type", "string" }, { "description", "The absolute http(s) URL to fetch" } } } } },
        { "required", Json::array({ "url" }) },
    };
    tool->execute
        = [config, options](Json args, CancelTokenPtr token, std::optional<ToolProgress>) -> QCoro::Task<ToolOutcome> {
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        auto const argument = textArgument(args, "url");
        if (!argument)
            co_return std::unexpected(ToolFailure::validation(QStringLiteral("url must be a string")));
        QString const trimmed = argument->trimmed();
        auto const url = parseFetchUrl(trimmed);
        if (!url)
            co_return std::unexpected(failure(
                QStringLiteral("Invalid URL: ") + trimmed + QStringLiteral(" (expected an absolute http(s) URL)")));
        auto held = std::make_shared<FetchCall>();
        held->config = config;
        held->options = options;
        held->argument = trimmed;
        held->url = *url;
        held->token = token;
        ToolOutcome outcome = co_await executeWebFetch(std::move(held));
        co_return outcome;
    };
    return tool;
}

} // namespace tessarin::agent_harness
