// The provider clients' text paths: server-sent-event decoding in tiny and large chunks, a
// long answer streamed in many small deltas (every event carries a snapshot of the whole
// answer, which must not make the stream quadratic), and JSON repair of large tool-call
// arguments.

#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/openai_stream.h"
#include "app/packages/agent_harness/sse_decoder.h"

#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

// An OpenAI-format stream of `deltas` content chunks whose texts add up to about `answerBytes`.
QByteArray openAIStream(int deltas, int answerBytes)
{
    QByteArray out;
    int const piece = std::max(1, answerBytes / deltas);
    QByteArray const text(piece, 'a');
    for (int i = 0; i < deltas; ++i)
        out += "data: {\"id\":\"x\",\"choices\":[{\"delta\":{\"content\":\"" + text + "\"}}]}\n\n";
    out += "data: {\"id\":\"x\",\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\ndata: [DONE]\n\n";
    return out;
}

void decodeInChunks(benchmark::State& state, qsizetype chunk)
{
    QByteArray const bytes = openAIStream(10'000, 1'000'000);
    for (auto _ : state) {
        StrictUtf8Decoder utf8;
        SseDecoder sse;
        std::size_t events = 0;
        for (qsizetype at = 0; at < bytes.size(); at += chunk) {
            auto const n = std::min(chunk, bytes.size() - at);
            events += sse.feed(utf8.decode(QByteArrayView(bytes.constData() + at, n))).size();
        }
        events += sse.finish().size();
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SseDecodeOneByteChunks(benchmark::State& state) { decodeInChunks(state, 1); }
void BM_SseDecode64KiBChunks(benchmark::State& state) { decodeInChunks(state, 64 * 1024); }

// A 40 KB answer in state.range(0) deltas, through the reader with a snapshot per event.
void BM_StreamAnswerInDeltas(benchmark::State& state)
{
    int const deltas = int(state.range(0));
    StrictUtf8Decoder utf8;
    SseDecoder sse;
    auto const events = sse.feed(utf8.decode(openAIStream(deltas, 40 * 1024)));
    Model model;
    model.id = QStringLiteral("bench");
    for (auto _ : state) {
        auto stream = makeAssistantMessageEventStream();
        ProviderStreamState streamState(model);
        OpenAIStreamReader reader(*stream, streamState);
        for (auto const& e : events)
            reader.handleEvent(e);
        reader.finish(false);
        benchmark::DoNotOptimize(stream);
    }
    state.SetComplexityN(deltas);
}

void BM_RepairOneMegabyteOfArguments(benchmark::State& state)
{
    // Models put raw line breaks and Windows paths into argument strings.
    QString const line = QStringLiteral("line with a C:\\path and a tab\there\n");
    QString text = QStringLiteral("{\"content\": \"");
    while (text.size() < 1'000'000)
        text += line;
    text += QStringLiteral("\"}");
    for (auto _ : state) {
        auto const json = parseStreamingJson(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(BM_SseDecodeOneByteChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SseDecode64KiBChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamAnswerInDeltas)->Arg(2'500)->Arg(5'000)->Arg(10'000)->Arg(20'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairOneMegabyteOfArguments)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
