// The table model: a new table at the limits (32,767 rows of 63 columns, about two million
// cells, each with a paragraph of its own), and the JSON text of a 5,000 × 20 table written
// and read back.

#include "engine/doc/root/block_json.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

using namespace vellomar;

// The resident memory of the process now, in MiB (from /proc/self/statm).
double resident_mb()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    statm >> size >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_NewTableAtTheLimits(benchmark::State& state)
{
    double grown = 0;
    for (auto _ : state) {
        double const before = resident_mb();
        doc::Table table = doc::Table::create(32767, 63, 630);
        grown = resident_mb() - before;
        benchmark::DoNotOptimize(table.rows.data());
        state.PauseTiming();
        table = doc::Table {};
        state.ResumeTiming();
    }
    state.counters["cells"] = 32767.0 * 63.0;
    state.counters["resident_mb"] = grown;
}
BENCHMARK(BM_NewTableAtTheLimits)->Unit(benchmark::kMillisecond)->Iterations(1);

doc::Table const& wide_table()
{
    static doc::Table const table = [] {
        doc::Table t = doc::Table::create(5000, 20, 600);
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (size_t c = 0; c < t.rows[r].cells.size(); ++c)
                t.rows[r].cells[c].blocks[0] = doc::para_block(
                    doc::Paragraph::with_text("r" + std::to_string(r) + "c" + std::to_string(c), doc::CharProps {}));
        return t;
    }();
    return table;
}

void BM_WriteTableJson(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = json::to_compact(wide_table());
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_WriteTableJson)->Unit(benchmark::kMillisecond);

void BM_ReadTableJson(benchmark::State& state)
{
    std::string const text = json::to_compact(wide_table());
    for (auto _ : state) {
        auto table = json::from_text<doc::Table>(text);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
}
BENCHMARK(BM_ReadTableJson)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
