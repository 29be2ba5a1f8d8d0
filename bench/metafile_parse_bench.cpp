// Metafile parsing: throughput and peak memory on 20 MB of POLYBEZIER16 records, on one
// 40,000,000-pixel STRETCHDIBITS, and on the file that takes the most memory the canvas
// allows (200,000 items of the largest accounted size).

#include "engine/metafile/picture.h"

#include "tests/support/metafile_hostile.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vellomar::metafile;
using tessarin::test_support::MetafileBuilder;

namespace {

double peak_rss_mb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

std::vector<uint8_t> polybezier_20mb()
{
    auto b = tessarin::test_support::hostile::emf_start();
    size_t const target = size_t(20) << 20;
    while (b.bytes.size() < target) {
        // 1,000 points a record: one start point and 333 cubics.
        size_t const at = b.emf_open(85);
        b.i32(0).i32(0).i32(100).i32(100).u32(1000);
        for (int i = 0; i < 1000; ++i)
            b.i16(int16_t(i % 100)).i16(int16_t((i * 7) % 100));
        b.emf_close(at);
    }
    b.emf_end();
    return b.bytes;
}

std::vector<uint8_t> one_big_dib()
{
    auto b = tessarin::test_support::hostile::h9_big_dibs();
    return b;
}

// 200,000 polylines of 24 points: each item as large as a plain record can make it while
// the item count, not the byte budget, is what stops playback.
std::vector<uint8_t> worst_memory()
{
    auto b = tessarin::test_support::hostile::emf_start();
    for (int r = 0; r < 200'000; ++r) {
        size_t const at = b.emf_open(87);
        b.i32(0).i32(0).i32(100).i32(100).u32(24);
        for (int i = 0; i < 24; ++i)
            b.i16(int16_t(i)).i16(int16_t(r % 100));
        b.emf_close(at);
    }
    b.emf_end();
    return b.bytes;
}

void run(benchmark::State& state, std::vector<uint8_t> const& bytes)
{
    for (auto _ : state) {
        auto picture = parse(bytes);
        if (!picture)
            state.SkipWithError(error_name(picture.error()));
        benchmark::DoNotOptimize(picture);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

void BM_PolyBezier16_20MB(benchmark::State& state)
{
    static auto const bytes = polybezier_20mb();
    run(state, bytes);
}
BENCHMARK(BM_PolyBezier16_20MB)->Unit(benchmark::kMillisecond);

void BM_StretchDibits40MPixels(benchmark::State& state)
{
    static auto const bytes = one_big_dib();
    run(state, bytes);
}
BENCHMARK(BM_StretchDibits40MPixels)->Unit(benchmark::kMillisecond);

void BM_WorstCaseMemory(benchmark::State& state)
{
    static auto const bytes = worst_memory();
    run(state, bytes);
}
BENCHMARK(BM_WorstCaseMemory)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
