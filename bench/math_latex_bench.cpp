// The LaTeX math reader on adversarial inputs at the 20,000-character cap (each must stay
// well under 50 ms in a release build): a long row of n-ary operators, whose bodies are
// walked again once per nesting level, a run of opening braces, and nested roots with
// scripts; and the round trip of textbook formulas through the writer and the reader.

#include "engine/doc/math/math_latex.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace vellomar::doc;

std::string repeat(std::string_view piece, size_t count)
{
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s += piece;
    return s;
}

std::string nested_roots(int levels)
{
    std::string s = "x";
    for (int i = 0; i < levels; ++i)
        s = "\\sqrt[" + std::to_string(i) + "]{a_{" + s + "}^{2}}";
    return s;
}

std::vector<std::pair<char const*, std::string>> const& adversarial()
{
    static std::vector<std::pair<char const*, std::string>> const inputs {
        { "sums", repeat("\\sum", 5000) },
        { "braces", repeat("{", 20000) },
        { "nested-roots", nested_roots(12) },
        { "sums-with-limits", repeat("\\sum_i^n ", 2500) },
        { "left", repeat("\\left(", 3400) },
        { "environments", repeat("\\begin{matrix}", 1400) },
    };
    return inputs;
}

void BM_LatexAdversarial(benchmark::State& state)
{
    auto const& [name, text] = adversarial()[size_t(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_latex(text));
}
BENCHMARK(BM_LatexAdversarial)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_LatexCorpusRoundTrip(benchmark::State& state)
{
    static char const* const formulas[] = {
        "x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}",
        "\\int_0^\\infty e^{-x^2}\\,dx=\\frac{\\sqrt{\\pi}}{2}",
        "\\sum_{i=1}^n a_i + b",
        "\\lim_{x \\to 0} \\frac{\\sin x}{x}",
        "f(x)=\\begin{cases}1&x>0\\\\0&x\\le 0\\end{cases}",
        "\\left\\langle a\\middle|b\\right\\rangle",
        "\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}",
    };
    for (auto _ : state) {
        for (char const* f : formulas)
            benchmark::DoNotOptimize(parse_latex(to_latex(parse_latex(f))));
    }
}
BENCHMARK(BM_LatexCorpusRoundTrip);

}

BENCHMARK_MAIN();
