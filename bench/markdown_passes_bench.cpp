// The markdown passes at the sizes a long streamed answer reaches: the chat chain over
// 20,000 and 200,000 characters, plain text of 1 MB of failing emphasis and of backticks,
// and the links of a 1 MB answer. Each should grow linearly with its input.

#include "app/packages/markdown_kit/markdown_kit.h"

#include <benchmark/benchmark.h>

using namespace tessarin::markdown;

namespace {

// An answer with the shapes the repair passes look at: bracketed URLs, a table, a diagram,
// code, citations, lists and links.
QString answerOf(qsizetype characters)
{
    QString const block
        = QStringLiteral("## Findings\n\nThe regulation [https://www.peraturan.go.id/id/uu-no-11-tahun-2020] applies; "
                         "see **Article 5** and _Article 6_ with `code`.\n"
                         "| Pasal | Isi |\n|---|---|\n| 1 | a | extra |\n| 2 | b |\n\n"
                         "```mermaid\ngraph TD\nA-->B\nstyle A fill:#fff\n```\n\n"
                         "- item with [a link](https://example.com/a) and https://example.org/b\n"
                         "1. first\n\n```python\nprint('x')\n```\n"
                         "<CITATIONS>\n- https://example.com/c\n</CITATIONS>\n");
    QString text;
    text.reserve(characters + block.size());
    while (text.size() < characters)
        text += block;
    text.truncate(characters);
    return text;
}

void BM_ChatChain(benchmark::State& state)
{
    QString const text = answerOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(runMarkdownChain(MarkdownChain::Chat, text, Streaming::Yes));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_ChatChain)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_StripMarkdownOfRepeated(benchmark::State& state, QString const& unit)
{
    QString text;
    while (text.size() < 1024 * 1024)
        text += unit;
    for (auto _ : state)
        benchmark::DoNotOptimize(stripMarkdown(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK_CAPTURE(BM_StripMarkdownOfRepeated, star_a, QStringLiteral("*a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripMarkdownOfRepeated, backticks, QStringLiteral("`"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripMarkdownOfRepeated, underscore_bracket, QStringLiteral("_[!["))
    ->Unit(benchmark::kMillisecond);

void BM_ExtractLinks(benchmark::State& state)
{
    QString const text = answerOf(1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(extractLinks(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_ExtractLinks)->Unit(benchmark::kMillisecond);

// Texts that would make a backtracking scanner quadratic: one long line of openings that
// never close.
void BM_RepairPassesOfFailingLine(benchmark::State& state, QString const& unit)
{
    QString text;
    while (text.size() < 1024 * 1024)
        text += unit;
    for (auto _ : state)
        benchmark::DoNotOptimize(runMarkdownChain(MarkdownChain::Chat, text, Streaming::Yes));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK_CAPTURE(BM_RepairPassesOfFailingLine, bracket_urls, QStringLiteral("[http://a"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepairPassesOfFailingLine, citation_code, QStringLiteral("`<citations>``"))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
