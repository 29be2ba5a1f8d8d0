// The container guards on large crafted inputs: a 200 MB ZIP whose sixteen end records all
// send the guard back over the whole file, and a 100 MB compound file whose DIFAT chain runs
// through every sector. Both must stay linear in the input.

#include "engine/doc/cfb_guard.h"
#include "engine/doc/zip_guard.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace vellomar::doc;

void put_le(std::vector<uint8_t>& b, size_t at, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        b[at + i] = uint8_t(value >> (8 * i));
}

// 200 MB of "P" (the first byte of every signature, so every position is looked at), then
// sixteen end records that point at offset 0 without a central directory, and a ZIP64
// locator before each that points at the start as well.
std::vector<uint8_t> crafted_zip()
{
    std::vector<uint8_t> b(200u << 20, 'P');
    size_t at = b.size() - 16 * 42;
    for (int i = 0; i < 16; ++i, at += 42) {
        uint8_t locator[] = { 0x50, 0x4B, 0x06, 0x07 };
        std::memcpy(&b[at], locator, 4);
        put_le(b, at + 4, 0, 4);
        put_le(b, at + 8, 0, 8);
        put_le(b, at + 16, 1, 4);
        uint8_t end[] = { 0x50, 0x4B, 0x05, 0x06 };
        std::memcpy(&b[at + 20], end, 4);
        put_le(b, at + 24, 0, 4);
        put_le(b, at + 28, 5, 2);
        put_le(b, at + 30, i % 2 ? 5 : 0xFFFF, 2);
        put_le(b, at + 32, 46, 4);
        put_le(b, at + 36, 0, 4);
        put_le(b, at + 40, 0, 2);
    }
    return b;
}

void BM_ZipGuardCrafted(benchmark::State& state)
{
    auto bytes = crafted_zip();
    for (auto _ : state)
        benchmark::DoNotOptimize(zip_guard::check(bytes, zip_guard::package_max_entries));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ZipGuardCrafted)->Unit(benchmark::kMillisecond);

// A version-3 compound file of 100 MB whose DIFAT chain visits every sector once.
std::vector<uint8_t> long_chain()
{
    size_t const sectors = (100u << 20) / 512 - 1;
    std::vector<uint8_t> b(512 * (sectors + 1), 0xFF);
    uint8_t const sig[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    std::memcpy(b.data(), sig, sizeof sig);
    put_le(b, 26, 3, 2);
    put_le(b, 44, 1, 4);
    put_le(b, 68, 0, 4);
    put_le(b, 76, 0, 4);
    for (size_t s = 0; s < sectors; ++s)
        put_le(b, 512 * (s + 1) + 508, s + 1 < sectors ? s + 1 : 0xFFFFFFFE, 4);
    return b;
}

void BM_CfbGuardLongChain(benchmark::State& state)
{
    auto bytes = long_chain();
    for (auto _ : state)
        benchmark::DoNotOptimize(cfb_guard::check(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CfbGuardLongChain)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
