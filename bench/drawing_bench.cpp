// What the painter asks of the drawing records for every shape it draws: the cleaned fill
// (a gradient of twelve unsorted stops, the most a file gives before cleaning), the reach
// of the shape's effects, and the bands of a blurred shadow.

#include "engine/doc/drawing/effects.h"
#include "engine/doc/drawing/fill.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

void FillSanitizedTwelveStops(benchmark::State& state)
{
    doc::Gradient g;
    for (int i = 0; i < 12; ++i)
        g.stops.push_back({ float((i * 37) % 100), doc::Rgb { uint8_t(i), 0, 0 }, float(i) });
    g.kind = doc::LinearGradient { -30, false };
    auto const fill = doc::Fill::gradient(std::move(g));
    for (auto _ : state)
        benchmark::DoNotOptimize(fill.sanitized());
}
BENCHMARK(FillSanitizedTwelveStops);

void EffectsExtent(benchmark::State& state)
{
    doc::ShapeEffects fx;
    fx.shadow = doc::Shadow {};
    fx.glow = doc::Glow {};
    fx.soft_edge = 4;
    for (auto _ : state)
        benchmark::DoNotOptimize(fx.extent());
}
BENCHMARK(EffectsExtent);

void BandsOfABlurredShadow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(doc::bands(-20, 0, 0.4f));
}
BENCHMARK(BandsOfABlurredShadow);

}

BENCHMARK_MAIN();
