// The linear format: reading each adversarial 20,000-character input (each must stay well
// under 50 ms in a release build), and the round trip of textbook formulas through the
// writer and the reader.

#include "engine/doc/math/math_linear.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace vellomar::doc;

std::string repeat(std::string_view piece)
{
    std::string s;
    // Pieces are at most a few characters; three times the character limit in bytes
    // covers the limit whatever the pieces' UTF-8 lengths.
    while (s.size() < math_linear::kMaxChars * 3)
        s += piece;
    return s;
}

std::vector<std::pair<char const*, std::string>> const& adversarial()
{
    static std::vector<std::pair<char const*, std::string>> const inputs {
        { "bars", repeat("|a") },
        { "explicit-open", repeat("\u251C") },
        { "explicit-nested", repeat("\u251C(") },
        { "explicit-pairs", repeat("\u251Ca\u2524") },
        { "fractions", repeat("a/") },
        { "scripts", repeat("x^") },
        { "brackets", repeat("(") },
        { "separators", repeat("(a\u2502") },
        { "signs", repeat("+-") },
        { "radicals", repeat("\u221A") },
        { "braces", repeat("\u23DE(") },
        { "functions", repeat("sin ") },
        { "letters", repeat("abcdefg") },
        { "accents", repeat("a\u0302") },
        { "nary", repeat("\u2211_") },
        { "matrix", repeat("\u25A0(a&") },
    };
    return inputs;
}

void BM_LinearAdversarial(benchmark::State& state)
{
    auto const& [name, text] = adversarial()[size_t(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(math_linear::parse(text));
}
BENCHMARK(BM_LinearAdversarial)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

void BM_LinearCorpusRoundTrip(benchmark::State& state)
{
    static char const* const formulas[] = {
        "(a+b)^n=\u2211_(k=0)^n\u2592(n\u00A6k) a^k b^(n-k)",
        "x=(-b\u00B1\u221A(b^2-4ac))/2a",
        "lim_(n\u2192\u221E) (1+1/n)^n=e",
        "\u2588(x&=1@y&=2)",
        "E=mc^2#(1)",
        "\u222B_0^\u221E\u2592e^(-x^2) dx=\u221A\u03C0/2",
        "\u25A0(a&b@c&d)",
        "f(x)=\u2211_(n=0)^\u221E\u2592(f^((n))(a))/n! (x-a)^n",
    };
    for (auto _ : state) {
        for (char const* f : formulas) {
            auto const nodes = math_linear::parse(f);
            benchmark::DoNotOptimize(math_linear::parse(to_linear(nodes)));
        }
    }
}
BENCHMARK(BM_LinearCorpusRoundTrip);

}

BENCHMARK_MAIN();
