// tessarin-probe harness html2md and search: a saved page as the web_fetch tool's Markdown,
// and the keyless search back end's sources as JSON. The web_fetch tool itself joins the
// tools of `harness TOOL` and `harness --session`.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/web/html_markdown.h"
#include "app/packages/agent_harness/web/search.h"
#include "app/packages/agent_harness/web/web_fetch_tool.h"

#include <QNetworkAccessManager>

namespace tessarin::probe {

namespace harness = agent_harness;

namespace {

    // A saved page is read whole; pages larger than what web_fetch reads are refused.
    constexpr qsizetype maxPageBytes = 8 * 1024 * 1024;

} // namespace

harness::AgentToolPtr probeWebFetchTool(WebProbeOptions const& options)
{
    harness::WebSearchConfig config;
    if (options.fetchTimeout)
        config.timeout = *options.fetchTimeout;
    harness::WebFetchOptions fetch;
    if (options.registryBase)
        fetch.registryBase = *options.registryBase;
    fetch.policy.loopback = options.allowLoopback ? harness::LoopbackAccess::allowed : harness::LoopbackAccess::refused;
    return harness::webFetchTool(config, fetch);
}

int runHtml2Md(QStringList const& args)
{
    if (args.size() != 1 && !(args.size() == 3 && args[1] == u"--base"))
        return usageOf("harness");
    auto bytes = readInput(args[0]);
    if (!bytes)
        return exitFailed;
    if (bytes->size() > maxPageBytes)
        return failWith(QStringLiteral("the page is larger than %1 bytes").arg(maxPageBytes));
    QUrl const base(args.size() == 3 ? args[2] : QStringLiteral("https://example.test/"));
    printLine(harness::htmlToMarkdown(QString::fromUtf8(*bytes), base));
    return 0;
}

int runSearch(QStringList args, WebProbeOptions const& options)
{
    int count = 5;
    if (args.size() == 3 && args[1] == u"--count") {
        bool ok = false;
        count = args[2].toInt(&ok);
        if (!ok || count < 1 || count > 10)
            return failWith(QStringLiteral("--count takes 1 to 10"));
        args = args.mid(0, 1);
    }
    if (args.size() != 1 || args[0].trimmed().isEmpty())
        return usageOf("harness");
    QNetworkAccessManager network;
    harness::DuckDuckGoSearchProvider const provider(
        options.searchBase ? *options.searchBase : QUrl(QString::fromLatin1(harness::defaultDuckDuckGoBase)));
    harness::WebSearchRequest const request { args[0].trimmed(), count, &network,
        options.fetchTimeout.value_or(std::chrono::milliseconds(20000)) };
    auto const found = QCoro::waitFor(provider.search(request));
    if (!found)
        return failWith(found.error().message);
    harness::Json sources = harness::Json::array();
    for (auto const& source : found->sources) {
        harness::Json item { { "title", source.title.toStdString() }, { "url", source.url.toStdString() } };
        if (source.snippet)
            item["snippet"] = source.snippet->toStdString();
        sources.push_back(std::move(item));
    }
    printLine(QString::fromStdString(sources.dump(2)));
    return 0;
}

} // namespace tessarin::probe
