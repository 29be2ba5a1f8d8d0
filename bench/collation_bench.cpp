// Sort keys and locale numbers at the sizes an index or a table formula meets: keys for
// 10,000 index entries built and sorted with a tailoring, and 100,000 cell texts read.

#include "engine/doc/styles/collate.h"
#include "engine/doc/styles/locale_number.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vellomar::doc;

std::vector<std::string> index_entries(size_t count)
{
    static char const* const parts[] = { "Čáp", "chata", "Hrad", "île", "Ångström", "œuvre", "straße", "Zürich", "łódź",
        "e\u0301cole", "Apfel", "Äpfel", "peace", "ÿ", "dzsungel", "42", " space" };
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, std::size(parts) - 1);
    std::vector<std::string> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(std::string(parts[pick(random)]) + " " + parts[pick(random)] + " " + std::to_string(i));
    return out;
}

void BM_SortIndexEntries(benchmark::State& state)
{
    auto entries = index_entries(10000);
    for (auto _ : state) {
        std::vector<std::pair<SortKey, size_t>> keys;
        keys.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            keys.emplace_back(collate::sort_key(entries[i], "cs-CZ"), i);
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(entries.size()));
}
BENCHMARK(BM_SortIndexEntries)->Unit(benchmark::kMillisecond);

void BM_ParseCellNumbers(benchmark::State& state)
{
    static char const* const cells[]
        = { "1.234,5", "USD 1,000", "12%", "−7", "100 €", "1 234 567", "abc", "0,5", "1.500", "IDR 5.000" };
    std::vector<std::string> texts;
    for (size_t i = 0; i < 100000; ++i)
        texts.push_back(cells[i % std::size(cells)]);
    for (auto _ : state) {
        double sum = 0;
        for (auto const& t : texts)
            sum += locale_number::parse_number(t, "de-DE").value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}
BENCHMARK(BM_ParseCellNumbers)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
