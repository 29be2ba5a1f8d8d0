// The MCP client's readers at the sizes a busy server produces: 10,000 server-sent events
// parsed from 1-byte and 64 KiB chunks, and a tool result of 100 text blocks converted under
// the character budget.

#include "app/packages/agent_harness/mcp/mcp_manager.h"
#include "app/packages/agent_harness/mcp/sse_parser.h"

#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;
using namespace tessarin::agent_harness::mcp;

namespace {

QByteArray eventStream(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "event: message\r\ndata: {\"jsonrpc\":\"2.0\",\"id\":" + QByteArray::number(i)
            + ",\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"r\\u00e9sultat\"}]}}\r\n\r\n";
    return bytes;
}

void parseInChunks(benchmark::State& state, qsizetype chunk)
{
    QByteArray const bytes = eventStream(10'000);
    for (auto _ : state) {
        SseParser parser;
        std::size_t events = 0;
        for (qsizetype at = 0; at < bytes.size(); at += chunk)
            events += parser.push(QByteArrayView(bytes).sliced(at, std::min(chunk, bytes.size() - at))).size();
        if (events != 10'000)
            state.SkipWithError("events were lost");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SseEventsInBytes(benchmark::State& state) { parseInChunks(state, 1); }
BENCHMARK(BM_SseEventsInBytes)->Unit(benchmark::kMillisecond);

void BM_SseEventsIn64KiB(benchmark::State& state) { parseInChunks(state, 64 * 1024); }
BENCHMARK(BM_SseEventsIn64KiB)->Unit(benchmark::kMillisecond);

void BM_ResultOf100TextBlocks(benchmark::State& state)
{
    Json content = Json::array();
    for (int i = 0; i < 100; ++i)
        content.push_back(Json { { "type", "text" }, { "text", std::string(2'000, char('a' + i % 26)) } });
    Json const result { { "content", content } };
    for (auto _ : state) {
        auto converted = mcpResultToToolResult(result);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(BM_ResultOf100TextBlocks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
