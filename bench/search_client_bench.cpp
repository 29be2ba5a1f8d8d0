// The regulation search client at the sizes a results page meets: reading a 50-hit answer
// with long highlights, marking the query's words in 50 rows, and the post cache holding 100
// answers (lookups, and stores that trigger the sweep).

#include "app/features/searches/highlight.h"
#include "app/features/searches/post_cache.h"
#include "app/features/searches/search_client.h"
#include "app/features/searches/typesense_hits.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tessarin;
using namespace tessarin::searches;
using values::Json;

std::string longText(int i)
{
    std::string text;
    for (int k = 0; k < 40; ++k)
        text += "ketentuan <mark>perizinan</mark> berusaha pasal " + std::to_string(i * 40 + k) + " ";
    return text;
}

Json answerOf50()
{
    Json hits = Json::array();
    for (int i = 0; i < 50; ++i) {
        std::string const id = "reg-" + std::to_string(i);
        hits.push_back({ { "document",
                             { { "id", id }, { "title", "PP " + std::to_string(i) + "/2021 – Perizinan Berusaha" },
                                 { "abbr", "PP " + std::to_string(i) + "/2021" }, { "is_valid", "true" },
                                 { "year", "2021" }, { "link_preview", "https://contoh.id/read/" + id },
                                 { "link_download", "https://contoh.id/" + id + ".pdf" } } },
            { "highlights", { "<mark>PP</mark> " + std::to_string(i), longText(i) } }, { "snippet", longText(i) },
            { "score", 0.5 } });
    }
    Json facets = { { "reg_type", { { "counts", { { { "value", "PP" }, { "count", 50 } } } } } } };
    return { { "found", 5000 }, { "hits", hits }, { "facet_counts", facets } };
}

void BM_ReadAnswerOf50Hits(benchmark::State& state)
{
    QByteArray const body = values::dumpJson(answerOf50());
    for (auto _ : state) {
        auto result = readSearchAnswer(
            decodeSearchAnswer(body, maxSearchAnswerBytes, maxSearchAnswerDepth), AppSearchMode::hybrid, 0);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ReadAnswerOf50Hits);

void BM_MarkQueryIn50Rows(benchmark::State& state)
{
    std::vector<QString> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back(
            QString::fromStdString(longText(i)).remove(QStringLiteral("<mark>")).remove(QStringLiteral("</mark>")));
    QString const query = QStringLiteral("perizinan berusaha pasal");
    for (auto _ : state)
        for (auto const& row : rows)
            benchmark::DoNotOptimize(highlightMatches(row, query));
}
BENCHMARK(BM_MarkQueryIn50Rows);

void BM_PostCacheWith100Entries(benchmark::State& state)
{
    std::chrono::microseconds now { 0 };
    PostCache cache([&] { return now; });
    SearchResult const result = readSearchAnswer(answerOf50(), AppSearchMode::hybrid, 0);
    for (int i = 0; i < 100; ++i)
        cache.store(
            { QStringLiteral("pajak"), {}, QStringLiteral("relevance"), QStringLiteral("hybrid"), i * 50 }, result);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.lookup(
            { QStringLiteral("pajak"), {}, QStringLiteral("relevance"), QStringLiteral("hybrid"), (i++ % 100) * 50 }));
    }
}
BENCHMARK(BM_PostCacheWith100Entries);

void BM_PostCacheStoreWithSweep(benchmark::State& state)
{
    std::chrono::microseconds now { 0 };
    PostCache cache([&] { return now; });
    SearchResult const result;
    int i = 0;
    for (auto _ : state) {
        now += std::chrono::seconds(2);
        cache.store({ QStringLiteral("q"), {}, QStringLiteral("relevance"), QStringLiteral("full_text"), i++ }, result);
    }
    state.counters["entries"] = double(cache.size());
}
BENCHMARK(BM_PostCacheStoreWithSweep);

} // namespace

BENCHMARK_MAIN();
