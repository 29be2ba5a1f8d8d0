// Web pages from arbitrary bytes: the HTML tokenizer, the Markdown converter, the page title,
// the rendering of a fetched page and the search result parser. Nothing may crash, and the
// converter's output never ends or starts with white space.

#include "app/packages/agent_harness/web/html_markdown.h"
#include "app/packages/agent_harness/web/html_text.h"
#include "app/packages/agent_harness/web/search.h"
#include "app/packages/agent_harness/web/web_fetch_tool.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QString const html = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    QString const markdown = htmlToMarkdown(html, QUrl(QStringLiteral("https://example.test/a/b")));
    if (!markdown.isEmpty() && (markdown.front().isSpace() || markdown.back().isSpace())) {
        std::fprintf(stderr, "web html fuzz: the Markdown is not trimmed\n");
        std::abort();
    }
    (void)extractHtmlTitle(html);
    WebPage page;
    page.url = QUrl(QStringLiteral("https://example.test/"));
    page.requestUrl = page.url;
    page.statusCode = 200;
    page.body = html;
    WebSearchConfig config;
    config.maxChars = 100;
    auto const rendered = renderWebPage(page, config);
    if (!rendered || rendered->isEmpty()) {
        std::fprintf(stderr, "web html fuzz: an HTML page rendered to nothing\n");
        std::abort();
    }
    for (auto const& source : parseDuckDuckGoResults(html, 10)) {
        if (source.title.isEmpty() || (source.snippet && source.snippet->isEmpty())) {
            std::fprintf(stderr, "web html fuzz: a search result with an empty title or snippet\n");
            std::abort();
        }
    }
    return 0;
}
