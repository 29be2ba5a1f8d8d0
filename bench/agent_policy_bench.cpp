// The agent run's per-request policies at the sizes a long chat reaches: the token estimate
// of a 300-message conversation whose 150 tool calls carry 20 KB of arguments each, on first
// sight and with the weights remembered, and the classification of 10,000 error texts.

#include "app/features/agent/run/request_shaping.h"
#include "app/features/agent/run/retry_policy.h"

#include <benchmark/benchmark.h>

using namespace tessarin::agent::run;
using namespace tessarin::agent_harness;

namespace {

std::vector<Message> longConversation()
{
    std::vector<Message> messages;
    std::string const payload(20'000, 'x');
    for (int i = 0; i < 150; ++i) {
        AssistantMessage assistant;
        assistant.content.push_back(TextContent { QStringLiteral("Reading the next file.") });
        ToolCall call;
        call.id = QStringLiteral("call_%1").arg(i);
        call.name = QStringLiteral("write");
        call.arguments = std::make_shared<Json const>(Json { { "path", "notes.md" }, { "content", payload } });
        assistant.content.push_back(call);
        messages.push_back(assistant);
        ToolResultMessage result;
        result.toolCallId = call.id;
        result.content.push_back(TextContent { QStringLiteral("ok") });
        messages.push_back(result);
    }
    return messages;
}

void BM_EstimateTokensFirst(benchmark::State& state)
{
    auto const messages = longConversation();
    for (auto _ : state) {
        MessageWeightCache cache;
        benchmark::DoNotOptimize(cache.estimateTokens(messages));
    }
}
BENCHMARK(BM_EstimateTokensFirst)->Unit(benchmark::kMillisecond);

void BM_EstimateTokensCached(benchmark::State& state)
{
    auto const messages = longConversation();
    MessageWeightCache cache;
    cache.estimateTokens(messages);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.estimateTokens(messages));
}
BENCHMARK(BM_EstimateTokensCached)->Unit(benchmark::kMicrosecond);

void BM_ClassifyErrors(benchmark::State& state)
{
    QStringList const samples { QStringLiteral("HTTP/1.1 503 Service Unavailable"),
        QStringLiteral("429: Too Many Requests, retry-after: 3"), QStringLiteral("SocketException: Failed host lookup"),
        QStringLiteral("400: invalid_request_error: bad field"), QStringLiteral("something odd happened here"),
        QStringLiteral("context_length_exceeded: maximum context length is 128000 tokens") };
    QStringList texts;
    for (int i = 0; i < 10'000; ++i)
        texts << samples[i % samples.size()] + QString::number(i);
    for (auto _ : state)
        for (auto const& text : texts)
            benchmark::DoNotOptimize(AgentRetryPolicy::reasonFor(text));
}
BENCHMARK(BM_ClassifyErrors)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
