// Content-control ranges: balancing a copy of 10,000 paragraphs without controls, beside
// the copy itself (balancing must add under a millisecond), and the control at a position
// in a story with 1,000 controls.

#include "engine/doc/controls/control_ranges.h"
#include "engine/doc/root/root.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

doc::Paragraph text_para(int i)
{
    return doc::Paragraph::with_text("Paragraph " + std::to_string(i) + " of a long report.", doc::CharProps {});
}

std::vector<doc::Block> copy_of(doc::BlockList const& body)
{
    std::vector<doc::Block> out;
    out.reserve(body.size());
    for (auto const& b : body)
        out.push_back(*b);
    return out;
}

doc::BlockList plain_body()
{
    doc::BlockList body;
    for (int i = 0; i < 10'000; ++i)
        body.push_back(doc::para_block(text_para(i)));
    return body;
}

void BM_CopyOnly(benchmark::State& state)
{
    auto const body = plain_body();
    for (auto _ : state)
        benchmark::DoNotOptimize(copy_of(body));
}
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond);

void BM_CopyAndBalance(benchmark::State& state)
{
    auto const body = plain_body();
    for (auto _ : state) {
        auto copy = copy_of(body);
        doc::control::balance_blocks(copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyAndBalance)->Unit(benchmark::kMillisecond);

// The balancing alone, on a list that needs no repair: what it adds to every copy.
void BM_BalanceOnly(benchmark::State& state)
{
    auto copy = copy_of(plain_body());
    for (auto _ : state) {
        doc::control::balance_blocks(copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_BalanceOnly)->Unit(benchmark::kMicrosecond);

void BM_ControlAt(benchmark::State& state)
{
    doc::Document d;
    d.body.clear();
    nlohmann::json const start { { "type", "controlStart" }, { "control", json::to_tree(doc::ContentControl {}) } };
    nlohmann::json const end { { "type", "controlEnd" } };
    for (int i = 0; i < 1'000; ++i) {
        doc::Paragraph p = text_para(i);
        (void)p.insert_object(0, doc::InlineObject { start }, {});
        (void)p.insert_object(p.text.size(), doc::InlineObject { end }, {});
        d.body.push_back(doc::para_block(std::move(p)));
    }
    doc::Pos const at = doc::Pos::body(500, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.control_at(at));
}
BENCHMARK(BM_ControlAt)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
