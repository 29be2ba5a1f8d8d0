// The provider clients' text paths: server-sent-event decoding in tiny and large chunks, a
// long answer streamed in many small deltas (every event carries a snapshot of the whole
// answer, which must not make the stream quadratic), JSON repair of large tool-call
// arguments, and whole answers of 20,000 and 100,000 deltas served at once over loopback in
// both wire formats: time, and the peak resident memory they add (which must stay flat in
// the size of the body, as the body is decoded while the caller takes the events).

#include "app/packages/agent_harness/anthropic_messages.h"
#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/openai_completions.h"
#include "app/packages/agent_harness/openai_stream.h"
#include "app/packages/agent_harness/sse_decoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <benchmark/benchmark.h>
#include <malloc.h>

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

// ---- whole answers served at once ----

#ifdef FAKE_PROVIDER_PATH

enum class Wire { OpenAI, Anthropic };

std::string servedBody(Wire wire, int deltas)
{
    std::string out;
    if (wire == Wire::OpenAI) {
        for (int i = 0; i < deltas; ++i)
            out += "data: {\"id\":\"x\",\"choices\":[{\"index\":0,\"delta\":{\"content\":\"word \"}}]}\n\n";
        out += "data: {\"id\":\"x\",\"choices\":[{\"index\":0,\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n"
               "data: [DONE]\n\n";
        return out;
    }
    out += "event: message_start\ndata: "
           "{\"type\":\"message_start\",\"message\":{\"id\":\"m\",\"usage\":{\"input_tokens\":1}}}\n\n"
           "event: content_block_start\ndata: "
           "{\"type\":\"content_block_start\",\"index\":0,\"content_block\":{\"type\":\"text\",\"text\":\"\"}}\n\n";
    for (int i = 0; i < deltas; ++i)
        out += "event: content_block_delta\ndata: "
               "{\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"word "
               "\"}}\n\n";
    out += "event: content_block_stop\ndata: {\"type\":\"content_block_stop\",\"index\":0}\n\n"
           "event: message_delta\ndata: "
           "{\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},\"usage\":{\"output_tokens\":1}}\n\n"
           "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n";
    return out;
}

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS").
qint64 statusKiB(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray const& line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.size() > field.size() && line[field.size()] == ':')
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Starts the peak (VmHWM) afresh at the present resident size.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_ServedAtOnce(benchmark::State& state, Wire wire)
{
    int const deltas = int(state.range(0));
    std::string const body = servedBody(wire, deltas);
    // The server is a process of its own, so that only the client's memory is measured.
    QTemporaryFile file;
    if (!file.open() || file.write(body.data(), qint64(body.size())) != qint64(body.size()) || !file.flush()) {
        state.SkipWithError("cannot write the answer file");
        return;
    }
    QProcess server;
    server.start(QStringLiteral(FAKE_PROVIDER_PATH), { QStringLiteral("--sse"), file.fileName() });
    if (!server.waitForStarted() || !server.waitForReadyRead(10'000)) {
        state.SkipWithError("fake-provider did not start");
        return;
    }
    QString const origin = QString::fromUtf8(server.readLine()).trimmed();
    auto runtime = providerRuntimeWith(std::make_shared<QtProviderHttpClient>());
    Model model;
    model.id = QStringLiteral("bench");
    model.provider = wire == Wire::OpenAI ? QStringLiteral("openai") : QStringLiteral("anthropic");
    model.baseUrl = wire == Wire::OpenAI ? origin + QStringLiteral("/v1") : origin;
    qint64 largestGrowthKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        // Memory freed by earlier runs goes back first, so that it is not reused unseen.
        malloc_trim(0);
        resetPeakMemory();
        qint64 const before = statusKiB("VmRSS");
        state.ResumeTiming();
        AssistantMessageEventStreamPtr stream;
        if (wire == Wire::OpenAI) {
            OpenAICompletionsOptions options;
            options.runtime = runtime;
            stream = streamOpenAICompletions(model, {}, options);
        } else {
            AnthropicOptions options;
            options.apiKey = QStringLiteral("sk-bench");
            options.runtime = runtime;
            stream = streamAnthropic(model, {}, options);
        }
        std::size_t events = 0;
        bool done = false;
        bool failed = false;
        stream->listen(
            [&](AssistantMessageEvent const& e) {
                ++events;
                failed = failed || e.kind == EventKind::Error;
            },
            [&] { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        state.PauseTiming();
        if (failed)
            state.SkipWithError("the answer ended with an error");
        largestGrowthKiB = std::max(largestGrowthKiB, statusKiB("VmHWM") - before);
        benchmark::DoNotOptimize(events);
        stream.reset();
        state.ResumeTiming();
    }
    server.terminate();
    server.waitForFinished();
    state.counters["body_MiB"] = double(body.size()) / 1048576.0;
    state.counters["peak_growth_MiB"] = double(largestGrowthKiB) / 1024.0;
}
#endif

} // namespace

#ifdef FAKE_PROVIDER_PATH
BENCHMARK_CAPTURE(BM_ServedAtOnce, openai, Wire::OpenAI)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ServedAtOnce, anthropic, Wire::Anthropic)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_SseDecodeOneByteChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SseDecode64KiBChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamAnswerInDeltas)
    ->Arg(2'500)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairOneMegabyteOfArguments)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The loopback answers need an event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
