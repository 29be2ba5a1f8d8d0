// The equation model's JSON form: compact writing of a 5,000-node equation into one
// reused output buffer (linear, nothing allocated per node beyond the output), the byte
// counter over it, and reading its text back.

#include "engine/doc/math/math_json.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

// 5,000 nodes: 625 groups of eight, a delimiter around a fraction whose numerator holds
// a scripted run, and a run after it.
doc::Math equation()
{
    doc::Math math;
    auto run = [](std::string text) { return doc::MNode(doc::MRun(std::move(text))); };
    for (int i = 0; i < 625; ++i) {
        doc::mnode::Script sup { doc::ScriptKind::Sup, { run("x") }, {}, { run("2") } };
        doc::mnode::Frac frac { doc::FracKind::Bar, { doc::MNode(sup), run("+1") }, { run("y") } };
        doc::mnode::Delim delim { U'(', U')', std::nullopt, true, false, { { doc::MNode(frac) } } };
        math.nodes.push_back(delim);
        math.nodes.push_back(run("+"));
    }
    return math;
}

doc::Math const& the_equation()
{
    static doc::Math const math = equation();
    return math;
}

void BM_MathWriteCompact(benchmark::State& state)
{
    auto const& math = the_equation();
    std::string out;
    for (auto _ : state) {
        out.clear();
        json::StringSink sink(out);
        json::Writer w(sink);
        json::write(w, math);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_MathWriteCompact);

void BM_MathCount(benchmark::State& state)
{
    auto const& math = the_equation();
    for (auto _ : state)
        benchmark::DoNotOptimize(json::count(math));
}
BENCHMARK(BM_MathCount);

void BM_MathReadCompact(benchmark::State& state)
{
    std::string const text = json::to_compact(the_equation());
    for (auto _ : state) {
        auto math = json::from_text<doc::Math>(text);
        benchmark::DoNotOptimize(math);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MathReadCompact);

}

BENCHMARK_MAIN();
