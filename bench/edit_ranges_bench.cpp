// Range operations: copying and walking a range of 10,000 paragraphs, formatting it,
// typing 10,000 characters one by one into a 100,000-paragraph document (each keystroke
// copies only the block it types into), and restyling a style that 1 % of the paragraphs
// use.

#include "engine/doc/edit/fragment.h"
#include "engine/doc/root/root.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

doc::Document document_of(int paragraphs, int styled_every = 0)
{
    doc::Document d;
    d.body.clear();
    d.body.reserve(size_t(paragraphs));
    for (int i = 0; i < paragraphs; ++i) {
        auto p = doc::Paragraph::with_text("Paragraph " + std::to_string(i) + " of a long report.", doc::CharProps {});
        if (styled_every && i % styled_every == 0)
            p.props.style = "Quote";
        d.body.push_back(doc::para_block(std::move(p)));
    }
    return d;
}

doc::Pos const from = doc::Pos::body(0, 3);
doc::Pos const to = doc::Pos::body(9'999, 5);

void BM_CopyRange(benchmark::State& state)
{
    auto const d = document_of(10'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.copy_range(from, to));
}
BENCHMARK(BM_CopyRange)->Unit(benchmark::kMillisecond);

void BM_PathsBetween(benchmark::State& state)
{
    auto const d = document_of(10'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.paths_between(from, to));
}
BENCHMARK(BM_PathsBetween)->Unit(benchmark::kMillisecond);

void BM_FormatRange(benchmark::State& state)
{
    auto const base = document_of(10'000);
    bool on = false;
    for (auto _ : state) {
        auto d = base;
        on = !on;
        benchmark::DoNotOptimize(d.format_range(from, to, [&](doc::CharProps& c) { c.bold = on; }));
    }
}
BENCHMARK(BM_FormatRange)->Unit(benchmark::kMillisecond);

void BM_Typing(benchmark::State& state)
{
    auto const base = document_of(100'000);
    for (auto _ : state) {
        auto d = base;
        doc::Pos at = doc::Pos::body(50'000, 0);
        // The copy shares every block with the base: the first keystroke copies the one
        // paragraph it types into, and the rest change it in place.
        for (int i = 0; i < 10'000; ++i)
            at = *d.insert_text(at, "x", doc::CharProps {});
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_Typing)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Restyle(benchmark::State& state)
{
    auto const base = document_of(100'000, 100);
    for (auto _ : state) {
        auto d = base;
        benchmark::DoNotOptimize(d.restyle("Quote", std::string("Intense Quote")));
    }
}
BENCHMARK(BM_Restyle)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
