// The records and REST clients' hot paths: the response cache with 10,000 entries (hits,
// and stores that evict under the byte budget), decoding a 500-item list page, and
// event-stream decoding of many small realtime events.

#include "app/platform/net/response_cache.h"
#include "app/platform/sse/sse_decoder.h"
#include "app/platform/values/json.h"
#include "app/shared/records/records_client.h"

#include <benchmark/benchmark.h>

using namespace tessarin;

namespace {

QByteArray keyOf(int i) { return "https://api.example/search?q=" + QByteArray::number(i); }

net::CachedAnswer answerOf(int bytes)
{
    return { 200, { { "Content-Type", "application/json" } }, QByteArray(bytes, 'x') };
}

void cacheHits(benchmark::State& state)
{
    net::ResponseCache cache(
        { .maxTotalBytes = 64 << 20, .maxEntryBytes = 512'000, .maxStale = std::chrono::hours(48) });
    for (int i = 0; i < 10'000; ++i)
        cache.store(keyOf(i), answerOf(500));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.lookup(keyOf(i++ % 10'000)));
}
BENCHMARK(cacheHits);

void cacheStoresEvicting(benchmark::State& state)
{
    // 7 MiB of 2 KB answers: every store past the first few thousand evicts.
    net::ResponseCache cache;
    int i = 0;
    for (auto _ : state)
        cache.store(keyOf(i++), answerOf(2000));
    state.counters["entries"] = double(cache.size());
}
BENCHMARK(cacheStoresEvicting);

void decodeListPage(benchmark::State& state)
{
    values::Json items = values::Json::array();
    for (int i = 0; i < 500; ++i)
        items.push_back({ { "id", "rec" + std::to_string(i) }, { "collectionId", "c1" }, { "collectionName", "notes" },
            { "title", "A regulation note of some length " + std::to_string(i) },
            { "created", "2024-01-01 10:00:00.000Z" }, { "tags", { "a", "b", "c" } } });
    QByteArray page = values::dumpJson(
        { { "page", 1 }, { "perPage", 500 }, { "totalItems", 500 }, { "totalPages", 1 }, { "items", items } });
    QUrl url(QStringLiteral("http://127.0.0.1/api/collections/notes/records"));
    for (auto _ : state) {
        auto json = values::parseJson(page);
        benchmark::DoNotOptimize(records::recordListFrom(*json, url));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(decodeListPage);

void decodeRealtimeEvents(benchmark::State& state)
{
    QString stream;
    for (int i = 0; i < 10'000; ++i)
        stream += QStringLiteral("event: notifications/*\ndata: {\"action\":\"create\",\"record\":{\"id\":\"%1\"}}\n\n")
                      .arg(i);
    for (auto _ : state) {
        sse::SseDecoder decoder;
        std::size_t events = 0;
        for (qsizetype at = 0; at < stream.size(); at += 4096)
            events += decoder.feed(QStringView(stream).mid(at, 4096)).size();
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(decodeRealtimeEvents);

} // namespace

BENCHMARK_MAIN();
