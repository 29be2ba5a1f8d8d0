// The text rules as layout and the commands use them: cluster starts and caret steps over
// a 1 MB paragraph of mixed scripts and of ASCII, and the story text and word count of a
// body of 100,000 paragraphs.

#include "engine/doc/root/root.h"
#include "engine/doc/text/boundaries.h"
#include "engine/doc/text/cluster.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vellomar::doc;

std::string mixed_megabyte()
{
    // Latin, Devanagari with a conjunct, Arabic, Myanmar with a stacked consonant, an emoji
    // with a skin tone, CJK.
    std::string const piece
        = "Word \xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
          "\xE1\x80\x80\xE1\x80\xB9\xE1\x80\x80\xE1\x80\xAC \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD "
          "\xE6\xBC\xA2\xE5\xAD\x97. ";
    std::string text;
    while (text.size() < (1u << 20))
        text += piece;
    return text;
}

std::string ascii_megabyte()
{
    std::string text;
    while (text.size() < (1u << 20))
        text += "The quick brown fox jumps over the lazy dog.\r\n";
    return text;
}

void cluster_starts(benchmark::State& state, std::string const& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cluster::cluster_starts(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void caret_walk(benchmark::State& state, std::string const& text)
{
    for (auto _ : state) {
        uint64_t steps = 0;
        for (uint64_t at = 0; at < text.size(); at = next_boundary(text, at))
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ClusterStartsMixed(benchmark::State& state) { cluster_starts(state, mixed_megabyte()); }
BENCHMARK(BM_ClusterStartsMixed)->Unit(benchmark::kMillisecond);

void BM_ClusterStartsAscii(benchmark::State& state) { cluster_starts(state, ascii_megabyte()); }
BENCHMARK(BM_ClusterStartsAscii)->Unit(benchmark::kMillisecond);

void BM_NextBoundaryMixed(benchmark::State& state) { caret_walk(state, mixed_megabyte()); }
BENCHMARK(BM_NextBoundaryMixed)->Unit(benchmark::kMillisecond);

void BM_NextBoundaryAscii(benchmark::State& state) { caret_walk(state, ascii_megabyte()); }
BENCHMARK(BM_NextBoundaryAscii)->Unit(benchmark::kMillisecond);

Document hundred_thousand_paragraphs()
{
    Document doc;
    doc.body.clear();
    for (int i = 0; i < 100'000; ++i)
        doc.body.push_back(
            para_block(Paragraph::with_text("Paragraph " + std::to_string(i) + " of the body, in plain words.", {})));
    return doc;
}

void BM_StoryText(benchmark::State& state)
{
    Document const doc = hundred_thousand_paragraphs();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.plain_text(StoryRef::body()));
    state.SetItemsProcessed(int64_t(state.iterations()) * 100'000);
}
BENCHMARK(BM_StoryText)->Unit(benchmark::kMillisecond);

void BM_WordCount(benchmark::State& state)
{
    Document const doc = hundred_thousand_paragraphs();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.word_count());
    state.SetItemsProcessed(int64_t(state.iterations()) * 100'000);
}
BENCHMARK(BM_WordCount)->Unit(benchmark::kMillisecond);

}
BENCHMARK_MAIN();
