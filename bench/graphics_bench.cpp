// Recorded graphics at the size of a dense chart: the JSON form of a graphic of 50,000
// items written and read back, and a 5,000-category chart of 300 series sanitized.

#include "engine/doc/drawing/graphic_json.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

// Item `i` of the dense chart: bars, curves, labels and pictures in turn.
doc::GraphicItem item(int i)
{
    float const x = float(i % 600);
    float const y = float(i % 400);
    switch (i % 4) {
    case 0:
        return doc::ShapeItem { { x, y, 4, 9 }, doc::ShapeKind::Rectangle, doc::Rgb { 68, 114, 196 }, {}, 0 };
    case 1: {
        doc::PathItem path;
        path.segs = { doc::PathSegMove { x, y }, doc::PathSegLine { x + 3, y + 1 },
            doc::PathSegCubic { x, y, x + 1, y + 2, x + 4, y + 4 }, doc::PathSegClose {} };
        path.stroke = doc::Rgb { 237, 125, 49 };
        path.stroke_width = 1.5f;
        return path;
    }
    case 2:
        return doc::TextItem { { x, y, 30, 10 }, "12.5", 9, doc::Rgb { 89, 89, 89 }, false, doc::TextAlign::Center,
            {} };
    default:
        return doc::ImageItem { { x, y, 8, 8 }, "media/image1.png" };
    }
}

doc::Graphic big_graphic()
{
    doc::Graphic g;
    g.kind = doc::GraphicKind::Chart;
    g.w = 600;
    g.h = 400;
    g.items.reserve(50'000);
    for (int i = 0; i < 50'000; ++i)
        g.items.push_back(item(i));
    return g;
}

void GraphicWrite50kItems(benchmark::State& state)
{
    auto const g = big_graphic();
    size_t bytes = 0;
    for (auto _ : state) {
        auto text = json::to_compact(g);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(GraphicWrite50kItems)->Unit(benchmark::kMillisecond);

void GraphicRead50kItems(benchmark::State& state)
{
    auto const text = json::to_compact(big_graphic());
    for (auto _ : state) {
        auto g = json::from_text<doc::Graphic>(text);
        benchmark::DoNotOptimize(g);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(GraphicRead50kItems)->Unit(benchmark::kMillisecond);

void ChartSanitize5000x300(benchmark::State& state)
{
    doc::ChartSpec spec;
    for (int c = 0; c < 5000; ++c)
        spec.categories.push_back("  Category " + std::to_string(c) + "\t");
    for (int s = 0; s < 300; ++s) {
        doc::ChartSeries series { "Series " + std::to_string(s), {} };
        for (int c = 0; c < 5000; ++c)
            series.values.push_back(c % 97 == 0 ? std::optional<double>() : double(c * s % 1000) / 7);
        spec.series.push_back(std::move(series));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = spec;
        state.ResumeTiming();
        copy.sanitize();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(ChartSanitize5000x300)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
