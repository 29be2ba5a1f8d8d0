// Structural equation editing: typing 2,000 characters one by one into one equation with a
// space every ten characters (each space builds up what was typed, so the stretch read
// again grows with the equation; target under 2 ms a keystroke at 2,000 nodes), one space
// keystroke at that size, and the jump to the next placeholder over 10,001 argument paths.

#include "engine/doc/math/math_edit.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace vellomar::doc;
using namespace vellomar::doc::math_edit;

constexpr size_t kKeystrokes = 2000;

// Ten keystrokes: a fraction, a script and a sum the build-up turns into structures.
constexpr std::string_view kPattern = "a/b+x^2-c ";

// One keystroke as the equation commands type it in linear math input.
MathPos key(MNodes& nodes, MathPos caret, char c)
{
    bool const space = c == ' ';
    if (space)
        caret = autocorrect(nodes, caret).value_or(caret);
    caret = insert_text(nodes, caret, std::string(1, c), TextKind::Math);
    if (!space)
        return caret;
    if (auto built = build_up(nodes, caret, Syntax::Linear))
        caret = *built;
    return into_empty_operand(nodes, caret);
}

MNodes typed(size_t keystrokes, MathPos& caret)
{
    MNodes nodes;
    caret = {};
    for (size_t i = 0; i < keystrokes; ++i)
        caret = key(nodes, caret, kPattern[i % kPattern.size()]);
    return nodes;
}

void BM_TypeEquation(benchmark::State& state)
{
    for (auto _ : state) {
        MathPos caret;
        benchmark::DoNotOptimize(typed(kKeystrokes, caret));
    }
    state.counters["per_keystroke"] = benchmark::Counter(
        double(kKeystrokes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeEquation)->Unit(benchmark::kMillisecond);

// The last keystroke of the 2,000: a space that builds up the whole equation typed so far.
void BM_SpaceAt2000(benchmark::State& state)
{
    MathPos caret;
    MNodes const start = typed(kKeystrokes - 1, caret);
    for (auto _ : state) {
        state.PauseTiming();
        MNodes nodes = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(key(nodes, caret, ' '));
    }
}
BENCHMARK(BM_SpaceAt2000)->Unit(benchmark::kMicrosecond);

void BM_NextPlaceholder(benchmark::State& state)
{
    // 5,000 empty fractions: the root and two arguments each, 10,001 paths.
    MNodes const nodes(5000, MNode(mnode::Frac {}));
    MathPos const caret { { { 4999, 1 } }, 0 };
    for (auto _ : state)
        benchmark::DoNotOptimize(next_placeholder(nodes, caret, Direction::Forward));
}
BENCHMARK(BM_NextPlaceholder)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
