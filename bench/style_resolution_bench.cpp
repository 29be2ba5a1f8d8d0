// Style resolution at the sizes layout meets: resolve_char for 100,000 runs over the
// gallery with 300 imported styles (layout resolves every run), and the table-style
// patches of every cell of a 50 x 10 styled table, computed per cell and kept per key.

#include "engine/doc/resolve/resolve.h"
#include "engine/doc/resolve/table_parts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

namespace {

using namespace vellomar::doc;

// The gallery with `count` imported styles in chains of ten, every tenth a character style.
StyleSheet imported_sheet(size_t count)
{
    StyleSheet sheet = StyleSheet::builtin();
    for (size_t i = 0; i < count; ++i) {
        Style s;
        s.id = "Imported" + std::to_string(i);
        s.name = "Imported " + std::to_string(i);
        s.basedOn = i % 10 == 0 ? std::string("Normal") : "Imported" + std::to_string(i - 1);
        s.kind = i % 10 == 9 ? StyleKind::Character : StyleKind::Paragraph;
        s.para.spaceAfter = 6.0f + float(i % 7);
        s.chr.size = 10.5f + float(i % 5);
        s.chr.bold = i % 3 == 0;
        sheet.styles.push_back(std::move(s));
    }
    return sheet;
}

void BM_ResolveCharRuns(benchmark::State& state)
{
    constexpr size_t kRuns = 100'000;
    StyleSheet const sheet = imported_sheet(300);
    std::vector<std::string> para_styles;
    std::vector<CharProps> runs(64);
    for (size_t i = 0; i < runs.size(); ++i) {
        para_styles.push_back(i % 4 == 0 ? "Heading2" : "Imported" + std::to_string(i * 4 + 8));
        if (i % 3 == 0)
            runs[i].style = "Imported" + std::to_string(i * 4 + 9);
        if (i % 5 == 0)
            runs[i].italic = true;
        if (i % 7 == 0)
            runs[i].size = 9.0f;
    }
    for (auto _ : state) {
        for (size_t i = 0; i < kRuns; ++i) {
            size_t const k = i % runs.size();
            benchmark::DoNotOptimize(resolve_char(sheet, para_styles[k], runs[k]));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kRuns));
}
BENCHMARK(BM_ResolveCharRuns)->Unit(benchmark::kMillisecond);

struct CellPatches {
    ParaProps para;
    CharProps chr;
};

CellPatches patches_of(StyleSheet const& sheet, TableStyleProps const& style, PartSet parts)
{
    CellFormat const cell = cell_format(style, parts);
    return { table_para_patch(sheet, "Normal", cell.para), table_char_patch(sheet, "Normal", std::nullopt, cell.chr) };
}

constexpr size_t kRows = 50;
constexpr size_t kCols = 10;
TableLook const kLook { true, true, true, true, false, false };

void BM_TablePatchesPerCell(benchmark::State& state)
{
    StyleSheet const& sheet = StyleSheet::builtin_ref();
    TableStyleProps const style = table_style(sheet, "GridTable4AccentBlue").value();
    for (auto _ : state)
        for (size_t r = 0; r < kRows; ++r)
            for (size_t c = 0; c < kCols; ++c)
                benchmark::DoNotOptimize(
                    patches_of(sheet, style, PartSet::of_cell(kLook, 1, 1, r, kRows, c, 1, kCols)));
    state.SetItemsProcessed(int64_t(state.iterations() * kRows * kCols));
}
BENCHMARK(BM_TablePatchesPerCell)->Unit(benchmark::kMillisecond);

void BM_TablePatchesMemoised(benchmark::State& state)
{
    StyleSheet const& sheet = StyleSheet::builtin_ref();
    TableStyleProps const style = table_style(sheet, "GridTable4AccentBlue").value();
    for (auto _ : state) {
        std::unordered_map<TablePatchKey, CellPatches, TablePatchKeyHash> memo;
        TablePatchKey key { "GridTable4AccentBlue", {}, "Normal", std::nullopt };
        for (size_t r = 0; r < kRows; ++r) {
            for (size_t c = 0; c < kCols; ++c) {
                key.parts = PartSet::of_cell(kLook, 1, 1, r, kRows, c, 1, kCols);
                auto found = memo.find(key);
                if (found == memo.end())
                    found = memo.emplace(key, patches_of(sheet, style, key.parts)).first;
                benchmark::DoNotOptimize(found->second);
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kRows * kCols));
}
BENCHMARK(BM_TablePatchesMemoised)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
