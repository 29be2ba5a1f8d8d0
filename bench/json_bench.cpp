// The engine's JSON layer on a generated 50 MB text of media records with long base64
// strings: reading (value tree, buffered content, validating skip, field tables), writing
// (compact, pretty) against the byte counter, and nlohmann-json parsing the same text.

#include "engine/base/base64.h"
#include "engine/base/json/json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

namespace json = vellomar::json;

struct Media {
    std::string name;
    uint64_t size = 0;
    float scale = 1;
    std::vector<uint32_t> box;
    std::string data;
};
inline constexpr auto media_json
    = json::record<Media>("Media", json::field("name", &Media::name), json::field("size", &Media::size),
        json::field("scale", &Media::scale), json::field("box", &Media::box), json::field("data", &Media::data));
constexpr auto const& json_record(Media const*) { return media_json; }

constexpr size_t kTextBytes = 50u << 20;

std::vector<Media> const& records()
{
    static std::vector<Media> const all = [] {
        std::vector<Media> out;
        std::string bytes(48 * 1024, '\0');
        uint32_t seed = 1;
        size_t total = 0;
        for (size_t n = 0; total < kTextBytes; ++n) {
            for (auto& b : bytes) {
                seed = seed * 1664525u + 1013904223u;
                b = char(seed >> 24);
            }
            Media m { "media-" + std::to_string(n) + ".png", bytes.size(), 0.1f * float(n % 97),
                { uint32_t(n), 3, 640, 480 }, vellomar::base::base64_encode(std::string_view(bytes)) };
            total += m.data.size() + 96;
            out.push_back(std::move(m));
        }
        return out;
    }();
    return all;
}

std::string const& text()
{
    static std::string const compact = json::to_compact(records());
    return compact;
}

void ReadTree(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse_tree(text()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void ReadContent(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse_content(text()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void SkipValidating(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state) {
        json::TextReader reader(text());
        benchmark::DoNotOptimize(reader.skip_value());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void ReadRecords(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state)
        benchmark::DoNotOptimize(json::from_text<std::vector<Media>>(text()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void NlohmannParse(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void WriteCompact(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state)
        benchmark::DoNotOptimize(json::to_compact(records()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void WritePretty(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state)
        benchmark::DoNotOptimize(json::to_pretty(records()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void CountCompact(benchmark::State& state)
{
    text(); // the generated input is built once, outside the timed loops
    for (auto _ : state)
        benchmark::DoNotOptimize(json::count(records()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

}

BENCHMARK(ReadTree)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadContent)->Unit(benchmark::kMillisecond);
BENCHMARK(SkipValidating)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteCompact)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePretty)->Unit(benchmark::kMillisecond);
BENCHMARK(CountCompact)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
