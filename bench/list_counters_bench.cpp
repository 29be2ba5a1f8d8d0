// List labels as layout asks for them: next_label over 100,000 numbered paragraphs spread
// over 50 lists, and over paragraphs among 5,000 list instances (the lookups are scans).

#include "engine/doc/styles/counters.h"
#include "engine/doc/styles/list_kind.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar::doc;

Numbering lists(uint32_t count)
{
    Numbering numbering;
    ListKind const legal = *ListKind::parse("legal");
    for (uint32_t i = 0; i < count; ++i)
        numbering.add_list(legal);
    return numbering;
}

void label_walk(benchmark::State& state, uint32_t list_count)
{
    Numbering const numbering = lists(list_count);
    for (auto _ : state) {
        Counters counters;
        for (uint32_t p = 0; p < 100'000; ++p) {
            auto label = counters.next_label(numbering, p % list_count + 1, uint8_t(p % 3));
            benchmark::DoNotOptimize(label);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100'000);
}

void BM_NextLabelFiftyLists(benchmark::State& state) { label_walk(state, 50); }
BENCHMARK(BM_NextLabelFiftyLists)->Unit(benchmark::kMillisecond);

void BM_NextLabelFiveThousandInstances(benchmark::State& state) { label_walk(state, 5000); }
BENCHMARK(BM_NextLabelFiveThousandInstances)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
