// The style sheet and the numbering at the sizes imported documents bring: the compact text
// of the built-in sheet with 300 imported styles (written for every layout-cache key and
// style fingerprint), the effective level of paragraphs among 5,000 list instances (as
// layout asks for each numbered paragraph), and basedOn chains of deep sheets.

#include "engine/doc/styles/style_sheet_json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vellomar::doc;

StyleSheet imported_sheet(size_t count)
{
    StyleSheet sheet = StyleSheet::builtin();
    for (size_t i = 0; i < count; ++i) {
        Style s;
        s.id = "Imported" + std::to_string(i);
        s.name = "Imported " + std::to_string(i);
        s.basedOn = i == 0 ? std::string("Normal") : "Imported" + std::to_string(i - 1);
        s.para.spaceAfter = 6.0f + float(i % 7);
        s.para.lineSpacing = LineSpacing::multiple(1.15f);
        s.chr.font = "Aptos";
        s.chr.size = 10.5f + float(i % 5);
        s.chr.bold = i % 3 == 0;
        s.priority = uint32_t(i);
        if (i % 20 == 0) {
            s.kind = StyleKind::Table;
            TableStyleParts parts;
            PartFormat header;
            header.chr.bold = true;
            header.fill = Rgb { 68, 114, 196 };
            parts.set_part(TablePart::FirstRow, header);
            s.table = parts;
        }
        sheet.styles.push_back(std::move(s));
    }
    return sheet;
}

void BM_SheetCompactText(benchmark::State& state)
{
    StyleSheet const sheet = imported_sheet(300);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = vellomar::json::to_compact(sheet);
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_SheetCompactText);

void BM_LevelAmongInstances(benchmark::State& state)
{
    Numbering numbering;
    std::vector<Level> levels(9);
    for (int i = 0; i < 5000; ++i)
        (void)numbering.try_add_levels(std::nullopt, levels);
    uint32_t id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numbering.level(id, uint8_t(id % 9)));
        id = id % 5000 + 1;
    }
}
BENCHMARK(BM_LevelAmongInstances);

void BM_ChainOfDeepSheet(benchmark::State& state)
{
    StyleSheet const sheet = imported_sheet(size_t(state.range(0)));
    std::string const last = "Imported" + std::to_string(state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.chain(last));
}
BENCHMARK(BM_ChainOfDeepSheet)->Arg(40)->Arg(300);

}

BENCHMARK_MAIN();
