// Section geometry and writing: the column boxes that page layout asks for on every new
// page of a 1,000-page layout, and the compact text of 1,000 sections that the pages
// fingerprint hashes.

#include "engine/doc/section/section_json.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vellomar;

// Sections as documents have them: mostly one column, some with two or three, a few with
// listed widths, right-to-left or a grid.
doc::SectionProps section(int seed)
{
    doc::SectionProps s;
    s.columns.count = uint32_t(1 + seed % 3);
    if (seed % 5 == 0) {
        s.columns.count = 2;
        s.columns.widths = { { 200, 20 }, { 248, 0 } };
    }
    s.rtl = seed % 11 == 0;
    if (seed % 4 == 0)
        s.doc_grid = doc::DocGrid { doc::DocGridType::LinesAndChars, 15.6f, 4096 };
    s.headers.default_ = uint32_t(seed % 17);
    if (seed % 9 == 0)
        s.footnote_pr.num_start = 3;
    return s;
}

std::vector<doc::SectionProps> const& sections()
{
    static std::vector<doc::SectionProps> const list = [] {
        std::vector<doc::SectionProps> out;
        for (int i = 0; i < 1000; ++i)
            out.push_back(section(i));
        return out;
    }();
    return list;
}

void BM_ColumnBoxesPerPage(benchmark::State& state)
{
    auto const& list = sections();
    for (auto _ : state) {
        size_t boxes = 0;
        for (int page = 0; page < 1000; ++page)
            boxes += list[size_t(page) % 50].column_boxes().size();
        benchmark::DoNotOptimize(boxes);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ColumnBoxesPerPage);

void BM_CompactSections(benchmark::State& state)
{
    auto const& list = sections();
    std::string out;
    for (auto _ : state) {
        out.clear();
        json::StringSink sink(out);
        json::Writer w(sink);
        for (auto const& s : list)
            json::write(w, s);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_CompactSections);

}

BENCHMARK_MAIN();
