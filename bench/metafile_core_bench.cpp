// The metafile playback core: decoding a one-bit 8000 × 5000 bitmap, 2,000,000 path
// operations through the canvas, and building arcs.

#include "engine/metafile/metafile.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <numbers>
#include <vector>

using namespace vellomar::metafile;

namespace {

std::vector<uint8_t> one_bit_dib(int32_t width, int32_t height)
{
    std::vector<uint8_t> b(48, 0);
    uint32_t const v[] = { 40, uint32_t(width), uint32_t(height) };
    std::memcpy(b.data(), v, sizeof v);
    uint16_t const planes_bits[] = { 1, 1 };
    std::memcpy(b.data() + 12, planes_bits, sizeof planes_bits);
    uint32_t const white = 0x00FFFFFF;
    std::memcpy(b.data() + 44, &white, 4); // entry 0 black, entry 1 white
    size_t const stride = ((size_t(width) + 31) / 32) * 4;
    b.resize(48 + stride * size_t(height));
    for (size_t i = 48; i < b.size(); ++i)
        b[i] = uint8_t(i * 37);
    return b;
}

void BM_DecodeOneBitDib8000x5000(benchmark::State& state)
{
    auto const bytes = one_bit_dib(8000, 5000);
    bytes::Bytes const all { bytes };
    for (auto _ : state) {
        auto bitmap = dib::decode_clip(all, all.from(48), false, {}, { 0, 0, 8000, 5000 });
        benchmark::DoNotOptimize(bitmap);
    }
    state.counters["pixels"]
        = benchmark::Counter(8000.0 * 5000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOneBitDib8000x5000)->Unit(benchmark::kMillisecond);

void BM_TwoMillionPathOps(benchmark::State& state)
{
    std::vector<geom::Point> points(2'000'000);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = { double(i % 1000), double(i / 1000) };
    for (auto _ : state) {
        canvas::Canvas c;
        c.bracket = true;
        c.move_to(0, 0);
        c.line_chain(points, false, true);
        c.bracket = false;
        c.paint_path(true, true);
        benchmark::DoNotOptimize(c.output);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}
BENCHMARK(BM_TwoMillionPathOps)->Unit(benchmark::kMillisecond);

void BM_Arc(benchmark::State& state)
{
    double start = 0;
    for (auto _ : state) {
        auto ops = geom::arc(100, 100, 50, 30, start, 1.75 * std::numbers::pi);
        benchmark::DoNotOptimize(ops);
        start += 0.001;
    }
}
BENCHMARK(BM_Arc);

}

BENCHMARK_MAIN();
