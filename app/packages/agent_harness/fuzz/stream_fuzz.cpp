// A provider's streamed response body from arbitrary bytes, cut into chunks: strict UTF-8
// decoding, server-sent-event decoding, then the OpenAI and the Anthropic stream readers,
// and the JSON repair helpers on every event's data.
//
// The chunk sizes come from a hash of the input, so every mutation also moves the cuts.
// Decoding must not depend on where the chunks were cut: the same bytes fed whole give
// the same events, or fail alike. Whatever a reader makes of the events, the answer ends
// with its completing event, as the real client pushes it.

#include "app/packages/agent_harness/anthropic_messages.h"
#include "app/packages/agent_harness/events.h"
#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/openai_stream.h"
#include "app/packages/agent_harness/pipeline.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/sse_decoder.h"
#include "app/packages/agent_harness/stream_state.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "stream fuzz: %s\n", what);
        std::abort();
    }
}

struct Decoded {
    std::vector<ServerSentEvent> events;
    bool failed = false;
};

// Feeds the bytes through the decoders in pieces ending at `cuts` (and at the end).
Decoded decode(QByteArrayView bytes, std::vector<qsizetype> const& cuts)
{
    Decoded out;
    StrictUtf8Decoder utf8;
    SseDecoder sse;
    try {
        qsizetype from = 0;
        auto feed = [&](qsizetype to) {
            for (auto& e : sse.feed(utf8.decode(bytes.sliced(from, to - from))))
                out.events.push_back(std::move(e));
            from = to;
        };
        for (auto cut : cuts)
            feed(cut);
        feed(bytes.size());
        utf8.finish();
        for (auto& e : sse.finish())
            out.events.push_back(std::move(e));
    } catch (ProviderFailure const&) {
        out.failed = true;
    }
    return out;
}

std::vector<qsizetype> cutsFor(QByteArrayView bytes)
{
    uint64_t state = 1469598103934665603ull; // FNV-1a
    for (char c : bytes)
        state = (state ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::vector<qsizetype> cuts;
    for (qsizetype at = 0;;) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        at += 1 + static_cast<qsizetype>((state >> 33) % 16);
        if (at >= bytes.size())
            break;
        cuts.push_back(at);
    }
    return cuts;
}

Model fuzzModel(char const* api)
{
    Model model;
    model.id = QStringLiteral("fuzz-model");
    model.api = QString::fromLatin1(api);
    model.provider = QStringLiteral("fuzz");
    model.baseUrl = QStringLiteral("http://127.0.0.1:1/v1");
    model.cost = { 1.0, 2.0, 0.5, 4.0 };
    return model;
}

// Runs the events through one reader, the way the client does: every failure becomes the
// answer's error event.
template <class Reader> void replay(char const* api, std::vector<ServerSentEvent> const& events, bool decodeFailed)
{
    auto stream = makeAssistantMessageEventStream();
    ProviderStreamState state(fuzzModel(api));
    Reader reader(*stream, state);
    try {
        for (auto const& e : events)
            reader.handleEvent(e);
        if (decodeFailed)
            throw FormatError(QStringLiteral("malformed body"));
        if constexpr (std::is_same_v<Reader, OpenAIStreamReader>)
            reader.endOfEvents();
        reader.finish(false);
    } catch (...) {
        pushStreamErrorEvent(*stream, state, std::current_exception(), nullptr);
    }
    require(stream->isDone(), "the answer did not end with its completing event");
    stream->end();
}

qsizetype countOf(QStringView text, QStringView characters)
{
    qsizetype n = 0;
    for (QChar c : text)
        n += characters.contains(c) ? 1 : 0;
    return n;
}

void repairChecks(QString const& text)
{
    QString const repaired = repairJson(text);
    require(countOf(repaired, u"\"[]{},:") == countOf(text, u"\"[]{},:"), "repair added or removed structure");
    require(repairJson(repaired) == repaired, "repaired text needed another repair");
    Json const arguments = parseStreamingJson(text);
    require(arguments.is_object(), "streaming parse gave something else than an object");
    // Final values never hold a lone surrogate half, so they can always be written out.
    (void)arguments.dump();
    try {
        Json kept = parseJsonStrict(QStringView(text), LoneSurrogates::Keep);
        replaceLoneSurrogates(kept);
        (void)kept.dump();
    } catch (ProviderFailure const&) {
    }
    try {
        (void)parseJsonWithRepair(text);
    } catch (ProviderFailure const&) {
    }
    try {
        (void)parseJsonStrict(text);
    } catch (ProviderFailure const&) {
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArrayView const bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    Decoded const chunked = decode(bytes, cutsFor(bytes));
    Decoded const whole = decode(bytes, {});
    require(chunked.failed == whole.failed, "decoding failed only when cut into chunks, or only when whole");
    if (!whole.failed)
        require(chunked.events == whole.events, "the events depend on where the chunks were cut");

    replay<OpenAIStreamReader>(kApiOpenAICompletions, chunked.events, chunked.failed);
    replay<AnthropicStreamReader>(kApiAnthropicMessages, chunked.events, chunked.failed);

    for (auto const& e : chunked.events)
        repairChecks(e.data);
    if (!whole.failed && size < 4096)
        repairChecks(QString::fromUtf8(bytes));
    return 0;
}
