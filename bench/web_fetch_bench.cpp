// The web tools' page work: a 2 MiB HTML page converted to Markdown (the target is well
// under 200 ms), and a result page of 100 search results parsed.

#include "app/packages/agent_harness/web/html_markdown.h"
#include "app/packages/agent_harness/web/search.h"

#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

QString largePage()
{
    QString const block = QStringLiteral(
        "<div class=\"card\"><h2>Section title</h2><p>Some <b>bold</b> and <i>italic</i> text with a <a "
        "href=\"/path/to/page?x=1\">link</a> and &amp; entities &mdash; more.</p><ul><li>one</li><li>two <code>x &lt; "
        "y</code></li></ul><table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table><script>var a = "
        "1;</script><nav><a href=\"/\">Home</a></nav><img src=\"/i.png\" alt=\"pic\"></div>\n");
    QString page = QStringLiteral("<html><head><title>Large</title></head><body>");
    while (page.size() < 2 * 1024 * 1024)
        page += block;
    return page + QStringLiteral("</body></html>");
}

void BM_HtmlToMarkdownOf2MiB(benchmark::State& state)
{
    QString const page = largePage();
    QUrl const base(QStringLiteral("https://example.test/a/b"));
    for (auto _ : state)
        benchmark::DoNotOptimize(htmlToMarkdown(page, base));
}
BENCHMARK(BM_HtmlToMarkdownOf2MiB)->Unit(benchmark::kMillisecond);

void BM_ParseHundredResults(benchmark::State& state)
{
    QString page = QStringLiteral("<html><body><div class=\"results\">");
    for (int i = 0; i < 100; ++i)
        page += QStringLiteral(
            "<div class=\"result results_links web-result\"><div class=\"links_main\"><h2 "
            "class=\"result__title\"><a rel=\"nofollow\" class=\"result__a\" "
            "href=\"//duckduckgo.com/l/?uddg=https%3A%2F%2Fexample.test%2Fpage%1&amp;rut=abc\">Result "
            "<b>%1</b> title</a></h2><a class=\"result__snippet\" href=\"x\">A snippet &amp; more "
            "text for result %1.</a></div></div>")
                    .arg(i);
    page += QStringLiteral("</div></body></html>");
    for (auto _ : state)
        benchmark::DoNotOptimize(parseDuckDuckGoResults(page, 100));
}
BENCHMARK(BM_ParseHundredResults)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
