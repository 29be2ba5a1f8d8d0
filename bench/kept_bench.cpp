// Kept source markup: sealing a document of 100,000 paragraphs that all carry markup,
// writer lookups on an empty store (which must not hash), fingerprint throughput over
// compact JSON with both framings, and the pages fingerprint asked for every paragraph
// with and without the write scope's cache.

#include "engine/doc/kept/fingerprint.h"
#include "engine/doc/kept/kept_xml.h"
#include "engine/doc/kept/write_scope.h"
#include "engine/doc/root/root.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vellomar::doc;

constexpr int kParagraphs = 100'000;

Document body_of(int count)
{
    Document doc;
    doc.body.clear();
    for (int i = 0; i < count; ++i)
        doc.body.push_back(para_block(Paragraph::with_text("Paragraph " + std::to_string(i) + " of the body.", {})));
    return doc;
}

void BM_SealHundredThousandParagraphs(benchmark::State& state)
{
    Document const source = body_of(kParagraphs);
    auto const markup = std::make_shared<std::string const>("<text:p text:style-name=\"P1\">kept</text:p>");
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = source;
        KeptXml xml;
        xml.format = "odt";
        doc.kept = Kept::make(std::move(xml));
        KeptXml* store = doc.kept.get_mut();
        for (auto const& block : doc.body)
            store->keep_pending(block->para()->rev, markup);
        state.ResumeTiming();
        doc.seal_kept();
        benchmark::DoNotOptimize(doc.kept.get()->para_xml.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kParagraphs);
}
BENCHMARK(BM_SealHundredThousandParagraphs)->Unit(benchmark::kMillisecond);

void BM_LookupsOnEmptyStore(benchmark::State& state)
{
    Document const doc = body_of(kParagraphs);
    KeptXml empty;
    empty.format = "odt";
    for (auto _ : state) {
        size_t found = 0;
        for (auto const& block : doc.body) {
            Paragraph const& p = *block->para();
            found += empty.para(p) != nullptr;
            found += empty.wrap(p) != nullptr;
            found += empty.group(p).has_value();
            found += empty.index(p) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kParagraphs);
}
BENCHMARK(BM_LookupsOnEmptyStore)->Unit(benchmark::kMicrosecond);

void fingerprint_throughput(benchmark::State& state, kept::Framing framing)
{
    // A formatted paragraph of about 64 KiB of compact JSON.
    Paragraph p = Paragraph::with_text(std::string(16'000, 'x'), {});
    for (uint64_t at = 0; at + 8 < p.text.size(); at += 100)
        (void)p.format(at, at + 8, [](CharProps& c) { c.bold = true; });
    uint64_t const bytes = vellomar::json::count(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(kept::fingerprint_with(p, framing));
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

void BM_FingerprintBuffered(benchmark::State& state) { fingerprint_throughput(state, kept::Framing::Buffer); }
BENCHMARK(BM_FingerprintBuffered)->Unit(benchmark::kMicrosecond);

void BM_FingerprintCountThenStream(benchmark::State& state)
{
    fingerprint_throughput(state, kept::Framing::CountThenStream);
}
BENCHMARK(BM_FingerprintCountThenStream)->Unit(benchmark::kMicrosecond);

// A document with 200 sections and a header, asked for its pages fingerprint once for
// each of 1,000 paragraphs with a note reference.
Document sectioned()
{
    Document doc = body_of(1000);
    for (int i = 0; i < 1000; i += 5)
        make_mut(doc.body[size_t(i)]).para()->section = SectionProps {};
    doc.add_part(PartKind::Header, { para_block(Paragraph::with_text("Header", {})) });
    return doc;
}

void BM_PagesFingerprintWithoutScope(benchmark::State& state)
{
    Document const doc = sectioned();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(kept::scoped_pages_fingerprint(doc));
}
BENCHMARK(BM_PagesFingerprintWithoutScope)->Unit(benchmark::kMillisecond);

void BM_PagesFingerprintInScope(benchmark::State& state)
{
    Document const doc = sectioned();
    for (auto _ : state)
        kept::while_writing(doc, [&] {
            for (int i = 0; i < 1000; ++i)
                benchmark::DoNotOptimize(kept::scoped_pages_fingerprint(doc));
        });
}
BENCHMARK(BM_PagesFingerprintInScope)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
