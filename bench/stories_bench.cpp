// Stories and relinking: the chains of 10,000 linked text boxes; converting 1,000
// footnotes of a 100,000-paragraph body, which copies only the blocks that hold a
// reference (the count is reported); relinking 50,000 pasted paragraphs.

#include "engine/doc/root/root.h"
#include "engine/doc/stories/relink.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

doc::InlineObject note_ref(uint32_t id)
{
    return doc::InlineObject { { { "type", "noteRef" }, { "id", id }, { "kind", "footnote" } } };
}

doc::Paragraph text_para(int i)
{
    doc::CharProps props;
    props.style = "Strong";
    return doc::Paragraph::with_text("Paragraph " + std::to_string(i) + " of a long report.", props);
}

void BM_TextBoxChains(benchmark::State& state)
{
    // 100 chains of 100 boxes each.
    doc::Document d;
    for (uint32_t id = 1; id <= 10'000; ++id) {
        doc::Part part;
        part.kind = doc::PartKind::TextBox;
        part.blocks = { doc::para_block(text_para(int(id))) };
        if (id % 100 != 0)
            part.body.next = id + 1;
        d.parts.emplace(id, std::move(part));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(d.text_box_chains());
}
BENCHMARK(BM_TextBoxChains)->Unit(benchmark::kMillisecond);

void BM_ConvertNotes(benchmark::State& state)
{
    doc::Document base;
    base.body.clear();
    for (int i = 0; i < 100'000; ++i) {
        doc::Paragraph p = text_para(i);
        if (i % 100 == 0)
            (void)p.insert_object(p.text.size(), note_ref(uint32_t(i / 100 + 1)), {});
        base.body.push_back(doc::para_block(std::move(p)));
    }
    for (uint32_t id = 1; id <= 1'000; ++id) {
        doc::Part part;
        part.kind = doc::PartKind::Footnote;
        part.blocks = { doc::para_block(text_para(int(id))) };
        base.parts.emplace(id, std::move(part));
    }
    uint64_t copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc::Document d = base;
        state.ResumeTiming();
        benchmark::DoNotOptimize(d.convert_notes(true, false));
        state.PauseTiming();
        copied = 0;
        for (size_t i = 0; i < d.body.size(); ++i)
            copied += d.body[i] != base.body[i];
        state.ResumeTiming();
    }
    state.counters["body_blocks_copied"] = double(copied);
}
BENCHMARK(BM_ConvertNotes)->Unit(benchmark::kMillisecond);

void BM_RelinkBlocks(benchmark::State& state)
{
    doc::BlockList base;
    for (int i = 0; i < 50'000; ++i) {
        doc::Paragraph p = text_para(i);
        p.props.numbering = doc::NumRef { 3, 0 };
        (void)p.insert_object(0, note_ref(uint32_t(i % 10)), {});
        base.push_back(doc::para_block(std::move(p)));
    }
    doc::PartMap const incoming;
    doc::Relink relink;
    relink.styles = { { "Strong", "Strong-2" } };
    relink.numbering = { { 3, 4 } };
    relink.notes = { { 1, 101 } };
    relink.incoming_boxes = &incoming;
    relink.rev_end = 100;
    // The adoption relinks blocks it has just copied, so the copies are made, and the
    // previous round's blocks freed, outside the timing.
    doc::BlockList blocks;
    for (auto _ : state) {
        state.PauseTiming();
        blocks.clear();
        for (auto const& b : base)
            blocks.push_back(std::make_shared<doc::Block const>(*b));
        state.ResumeTiming();
        for (auto& slot : blocks)
            relink.block(doc::make_mut(slot));
        benchmark::DoNotOptimize(blocks);
    }
}
BENCHMARK(BM_RelinkBlocks)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
