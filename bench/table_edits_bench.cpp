// The structural table edits: widening a rectangle over a table at the limits (32,767 rows
// of staggered cells, so that each pass widens by one column and every pass runs), splitting
// a cell into 63 pieces, and inserting a column into a table of 10,000 rows.

#include "engine/doc/root/block.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

// Rows of two-column cells, every other row shifted by one column: widening a rectangle
// from the first column takes one more column with each pass.
doc::Table const& staggered()
{
    static doc::Table const table = [] {
        doc::Table t;
        t.grid.assign(63, 10.0f);
        t.rows.resize(32767);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            doc::Row& row = t.rows[r];
            row.props.grid_before = uint32_t(r % 2);
            row.cells.resize(31);
            for (doc::Cell& cell : row.cells)
                cell.props.span = 2;
        }
        return t;
    }();
    return table;
}

void BM_SliceBoundsAtTheLimits(benchmark::State& state)
{
    doc::Table const& t = staggered();
    for (auto _ : state) {
        auto bounds = t.slice_bounds(0, t.rows.size() - 1, 0, 0);
        benchmark::DoNotOptimize(bounds);
    }
    state.counters["cell_visits"] = benchmark::Counter(
        32767.0 * 31.0 * 63.0 * double(state.iterations()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SliceBoundsAtTheLimits)->Unit(benchmark::kMillisecond);

void BM_SplitCellInto63(benchmark::State& state)
{
    doc::Table const source = doc::Table::create(10, 1, 630);
    for (auto _ : state) {
        state.PauseTiming();
        doc::Table t = source;
        state.ResumeTiming();
        auto spans = t.split_cell(0, 0, 63);
        benchmark::DoNotOptimize(spans);
    }
}
BENCHMARK(BM_SplitCellInto63)->Unit(benchmark::kMicrosecond);

void BM_InsertColInto10000Rows(benchmark::State& state)
{
    doc::Table const source = doc::Table::create(10'000, 10, 600);
    for (auto _ : state) {
        state.PauseTiming();
        doc::Table t = source;
        state.ResumeTiming();
        t.insert_col(5);
        benchmark::DoNotOptimize(t.rows.data());
    }
}
BENCHMARK(BM_InsertColInto10000Rows)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
