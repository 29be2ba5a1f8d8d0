#include "fixture_support.h"

#include "app/packages/agent_harness/anthropic_messages.h"
#include "app/packages/agent_harness/openai_stream.h"
#include "app/packages/agent_harness/pipeline.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tessarin::agent_harness::testing {

Model fixtureModel(WireApi api)
{
    Model model;
    model.id = api == WireApi::OpenAI ? QStringLiteral("gpt-4o") : QStringLiteral("claude-x");
    model.api = QString::fromLatin1(api == WireApi::OpenAI ? kApiOpenAICompletions : kApiAnthropicMessages);
    model.provider = api == WireApi::OpenAI ? QStringLiteral("openai") : QStringLiteral("anthropic");
    model.baseUrl = QStringLiteral("http://127.0.0.1:1/v1");
    model.cost = { 1.0, 2.0, 0.5, 4.0 };
    return model;
}

std::vector<AssistantMessageEvent> collectEvents(AssistantMessageEventStreamPtr const& stream, int timeoutMs)
{
    std::vector<AssistantMessageEvent> events;
    bool closed = false;
    stream->listen([&](AssistantMessageEvent const& e) { events.push_back(e); }, [&] { closed = true; });
    QDeadlineTimer deadline(timeoutMs);
    while (!closed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return events;
}

std::vector<std::string> replayFixture(WireApi api, QByteArray const& bytes, std::vector<qsizetype> const& cuts)
{
    auto stream = makeAssistantMessageEventStream();
    ProviderStreamState state(fixtureModel(api));
    state.timestamp = QDateTime::fromMSecsSinceEpoch(0);
    OpenAIStreamReader openai(*stream, state);
    AnthropicStreamReader anthropic(*stream, state);
    auto handle = [&](ServerSentEvent const& e) {
        if (api == WireApi::OpenAI)
            openai.handleEvent(e);
        else
            anthropic.handleEvent(e);
    };
    try {
        StrictUtf8Decoder utf8;
        SseDecoder sse;
        qsizetype from = 0;
        auto feed = [&](qsizetype to) {
            for (auto const& e : sse.feed(utf8.decode(QByteArrayView(bytes.constData() + from, to - from))))
                handle(e);
            from = to;
        };
        for (auto cut : cuts)
            feed(cut);
        feed(bytes.size());
        utf8.finish();
        for (auto const& e : sse.finish())
            handle(e);
        if (api == WireApi::OpenAI) {
            openai.endOfEvents();
            openai.finish(false);
        } else {
            anthropic.finish(false);
        }
    } catch (...) {
        pushStreamErrorEvent(*stream, state, std::current_exception(), nullptr);
    }
    stream->end();
    std::vector<std::string> lines;
    for (auto const& e : collectEvents(stream))
        lines.push_back(eventToJson(e, false).dump());
    return lines;
}

QString sourceDir()
{
    QString const fromEnvironment = qEnvironmentVariable("TESSARIN_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(AGENT_HARNESS_SOURCE_DIR) : fromEnvironment;
}

} // namespace tessarin::agent_harness::testing

namespace tessarin::agent_harness::testing {

bool waitUntil(std::function<bool()> const& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

} // namespace tessarin::agent_harness::testing
