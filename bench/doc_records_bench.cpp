// The document model's records: compact writing and reading of many formatted paragraphs,
// character-property overlay and equality, and text insertion into a long paragraph.

#include "engine/doc/para/paragraph_json.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

doc::Paragraph formatted_paragraph(int seed)
{
    doc::CharProps base;
    base.font = "Calibri";
    base.size = 11;
    auto p = doc::Paragraph::with_text("The quick brown fox jumps over the lazy dog, again and again.", base);
    (void)p.format(4, 9, [](doc::CharProps& c) { c.bold = true; });
    (void)p.format(10, 15, [seed](doc::CharProps& c) {
        c.italic = true;
        c.color = doc::TextColor::of({ uint8_t(seed), 0, 0 });
    });
    (void)p.format(20, 25, [](doc::CharProps& c) { c.underline = doc::Underline::Single; });
    p.props.spaceAfter = 6;
    if (seed % 7 == 0)
        p.props.lineSpacing = doc::LineSpacing::multiple(1.15f);
    return p;
}

std::vector<doc::Paragraph> const& paragraphs()
{
    static std::vector<doc::Paragraph> const list = [] {
        std::vector<doc::Paragraph> out;
        out.reserve(100'000);
        for (int i = 0; i < 100'000; ++i)
            out.push_back(formatted_paragraph(i));
        return out;
    }();
    return list;
}

void BM_WriteParagraphsCompact(benchmark::State& state)
{
    auto const& list = paragraphs();
    for (auto _ : state) {
        std::string text = json::to_compact(list);
        benchmark::DoNotOptimize(text);
        state.SetBytesProcessed(state.bytes_processed() + int64_t(text.size()));
    }
}
BENCHMARK(BM_WriteParagraphsCompact)->Unit(benchmark::kMillisecond);

void BM_ReadParagraphsCompact(benchmark::State& state)
{
    std::string const text = json::to_compact(paragraphs());
    for (auto _ : state) {
        auto back = json::from_text<std::vector<doc::Paragraph>>(text);
        if (!back)
            state.SkipWithError(back.error().message().c_str());
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadParagraphsCompact)->Unit(benchmark::kMillisecond);

void BM_CharPropsOverlay(benchmark::State& state)
{
    doc::CharProps base = formatted_paragraph(1).runs[0].props;
    doc::CharProps top;
    top.bold = true;
    top.color = doc::TextColor::of({ 1, 2, 3 });
    top.lang = "id-ID";
    for (auto _ : state) {
        doc::CharProps out = base;
        out.overlay(top);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CharPropsOverlay);

void BM_CharPropsEquality(benchmark::State& state)
{
    doc::CharProps const a = formatted_paragraph(1).runs[2].props;
    doc::CharProps const b = a;
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_CharPropsEquality);

void BM_InsertIntoLongParagraph(benchmark::State& state)
{
    doc::CharProps plain;
    auto p = doc::Paragraph::with_text(std::string(1 << 20, 'x'), plain);
    doc::CharProps bold;
    bold.bold = true;
    uint64_t at = 0;
    for (auto _ : state) {
        at = (at + 4099) % p.text.size();
        auto r = p.insert_text(at, "y", (at & 1) ? bold : plain);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_InsertIntoLongParagraph);

}

BENCHMARK_MAIN();
