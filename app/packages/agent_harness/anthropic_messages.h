#pragma once

// The client for endpoints that speak the Anthropic Messages API.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/events.h"
#include "app/packages/agent_harness/payload_hook.h"
#include "app/packages/agent_harness/provider_headers.h"
#include "app/packages/agent_harness/provider_runtime.h"
#include "app/packages/agent_harness/sse_decoder.h"
#include "app/packages/agent_harness/stream_state.h"
#include "app/packages/agent_harness/wire_driver.h"

#include <map>

namespace tessarin::agent_harness {

struct AnthropicOptions {
    std::optional<double> temperature;
    std::optional<std::int64_t> maxTokens;
    std::optional<QString> apiKey;
    CancelTokenPtr cancelToken;
    std::optional<bool> thinkingEnabled;
    std::optional<QString> thinkingLevel;
    std::optional<QString> toolChoice;
    PayloadHook payloadHook;
    // None sends through the process's default runtime.
    ProviderRuntimePtr runtime;
};

// Returns at once; the request runs in the background and every failure arrives as the
// stream's final ErrorEvent.
AssistantMessageEventStreamPtr streamAnthropic(Model model, Context context, AnthropicOptions options);

std::int64_t thinkingBudgetForLevel(std::optional<QString> const& level);
QString clampThinkingLevel(QString const& level);
// {max_tokens to send, thinking budget}.
std::pair<std::int64_t, std::int64_t> adjustMaxTokensForThinking(
    std::optional<std::int64_t> requested, std::optional<QString> const& level, std::int64_t modelMaxTokens);

namespace anthropic {

    ProviderHeaders buildHeaders(
        Model const& model, Context const& context, AnthropicOptions const& options, QString const& key);
    Json buildParams(Model const& model, Context const& context, AnthropicOptions const& options);
    QString normalizeToolCallId(QString const& id);
    QUrl endpointUrl(Model const& model);

} // namespace anthropic

// Reading an Anthropic Messages event stream; blocks are delimited by the provider itself.
class AnthropicStreamReader final : public WireStreamReader {
public:
    AnthropicStreamReader(AssistantMessageEventStream& stream, ProviderStreamState& state);

    void handleEvent(ServerSentEvent const& event) override;
    // The response ended: checks completeness and pushes DoneEvent, or fails.
    void finish(bool cancelled) override;

private:
    std::optional<QString> eventName(ServerSentEvent const& event) const;
    Json parseEvent(ServerSentEvent const& event);
    void handleMessageStart(Json const& data);
    void handleContentBlockStart(Json const& data);
    void handleContentBlockDelta(Json const& data);
    void handleContentBlockStop(Json const& data);
    void handleMessageDelta(Json const& data);
    void applyUsage(Json const& usage, bool atStart);
    StreamingBlock* blockAt(Json const& data) const;
    template <typename Block> QString joinedAcrossBlocks(Block const* block, TextBuffer const& buffer, QString piece);

    AssistantMessageEventStream& m_stream;
    ProviderStreamState& m_state;
    std::map<qint64, StreamingBlock*> m_blocksByIndex;
    bool m_sawMessageStart = false;
    bool m_sawMessageStop = false;
};

} // namespace tessarin::agent_harness
