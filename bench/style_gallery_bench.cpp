// The built-in style gallery: a copy of the instance built once, against building the
// 54 styles afresh (every new document and every style sheet read that lacks a key takes
// the gallery), and reading a style sheet whose JSON leaves out every key.

#include "engine/doc/styles/gallery.h"
#include "engine/doc/styles/style_sheet_json.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

void BM_BuiltinCopy(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(doc::StyleSheet::builtin());
}
BENCHMARK(BM_BuiltinCopy);

void BM_BuildGalleryAfresh(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(doc::build_gallery());
}
BENCHMARK(BM_BuildGalleryAfresh);

void BM_ReadSheetWithoutKeys(benchmark::State& state)
{
    for (auto _ : state) {
        auto sheet = json::from_text<doc::StyleSheet>("{}");
        if (!sheet)
            state.SkipWithError("the empty sheet did not read");
        benchmark::DoNotOptimize(sheet);
    }
}
BENCHMARK(BM_ReadSheetWithoutKeys);

}

BENCHMARK_MAIN();
