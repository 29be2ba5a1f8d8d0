// The document root: the native JSON document of 10,000 paragraphs and 100 tables written
// and read; a copy of a large document with one paragraph changed (its cost should not
// grow with the document, beyond copying the block pointers); and the comparison of two
// copies that share all but one block.

#include "engine/doc/root/root.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

doc::BlockPtr text_para(int i)
{
    doc::CharProps props;
    props.font = "Calibri";
    props.size = 11;
    auto p = doc::Paragraph::with_text("Paragraph " + std::to_string(i) + " of a long report, with some words.", props);
    (void)p.format(0, 9, [](doc::CharProps& c) { c.bold = true; });
    return doc::para_block(std::move(p));
}

// `paragraphs` body paragraphs with a 3x3 table after every hundredth.
doc::Document make_document(int paragraphs, int tables)
{
    doc::Document d;
    d.body.clear();
    int const every = tables > 0 ? paragraphs / tables : paragraphs + 1;
    for (int i = 0; i < paragraphs; ++i) {
        d.body.push_back(text_para(i));
        if (tables > 0 && (i + 1) % every == 0) {
            doc::Table t;
            t.grid = { 100, 100, 100 };
            for (int r = 0; r < 3; ++r) {
                doc::Row row;
                for (int c = 0; c < 3; ++c)
                    row.cells.push_back(doc::Cell { {}, { text_para(r * 3 + c) }, {} });
                t.rows.push_back(std::move(row));
            }
            d.body.push_back(doc::table_block(std::move(t)));
        }
    }
    d.ensure_nonempty();
    return d;
}

doc::Document const& large()
{
    static doc::Document const d = make_document(10'000, 100);
    return d;
}

void BM_WriteNativeDocument(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = doc::write_document(large());
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_WriteNativeDocument)->Unit(benchmark::kMillisecond);

void BM_ReadNativeDocument(benchmark::State& state)
{
    std::string const text = doc::write_document(large());
    for (auto _ : state) {
        auto d = doc::read_document(text);
        if (!d)
            state.SkipWithError(d.error().message().c_str());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadNativeDocument)->Unit(benchmark::kMillisecond);

// Copy and change one paragraph in a table cell, for documents of growing size.
void BM_CopyAndChangeOneParagraph(benchmark::State& state)
{
    int const n = int(state.range(0));
    doc::Document const original = make_document(n, n / 100);
    doc::Path const target { { 100, 1, 1, 0 } }; // the first table's middle cell
    for (auto _ : state) {
        doc::Document copy = original;
        auto p = copy.para_mut(doc::StoryRef::body(), target);
        if (!p)
            state.SkipWithError(p.error().message().c_str());
        else
            (*p)->text += "!";
        benchmark::DoNotOptimize(copy);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_CopyAndChangeOneParagraph)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// The change alone, on an existing copy: independent of the document's size.
void BM_ChangeOneParagraphOfACopy(benchmark::State& state)
{
    int const n = int(state.range(0));
    doc::Document const original = make_document(n, n / 100);
    doc::Path const target { { 100, 1, 1, 0 } };
    for (auto _ : state) {
        state.PauseTiming();
        doc::Document copy = original;
        state.ResumeTiming();
        auto p = copy.para_mut(doc::StoryRef::body(), target);
        benchmark::DoNotOptimize(p);
        state.PauseTiming();
        {
            doc::Document dropped = std::move(copy);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChangeOneParagraphOfACopy)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMicrosecond);

void BM_CompareSharedCopies(benchmark::State& state)
{
    doc::Document const original = large();
    doc::Document changed = original;
    // A paragraph near the end, so the comparison walks nearly every shared block first.
    auto p = changed.para_mut(doc::StoryRef::body(), doc::Path::top(uint32_t(changed.body.size() - 1)));
    if (!p) {
        state.SkipWithError(p.error().message().c_str());
        return;
    }
    (*p)->text += "!";
    for (auto _ : state)
        benchmark::DoNotOptimize(original.same_content(changed));
}
BENCHMARK(BM_CompareSharedCopies)->Unit(benchmark::kMicrosecond);

void BM_CompareUnsharedCopies(benchmark::State& state)
{
    doc::Document const a = make_document(10'000, 100);
    doc::Document const b = make_document(10'000, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.same_content(b));
}
BENCHMARK(BM_CompareUnsharedCopies)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
