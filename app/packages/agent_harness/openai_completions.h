#pragma once

// The client for endpoints that speak the OpenAI Chat Completions wire format.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/events.h"
#include "app/packages/agent_harness/payload_hook.h"
#include "app/packages/agent_harness/provider_headers.h"
#include "app/packages/agent_harness/provider_runtime.h"

namespace tessarin::agent_harness {

struct OpenAICompletionsOptions {
    std::optional<double> temperature;
    std::optional<std::int64_t> maxTokens;
    std::optional<QString> apiKey;
    std::optional<ExtraHeaders> headers;
    CancelTokenPtr cancelToken;
    std::optional<QString> reasoningEffort;
    std::optional<QString> toolChoice;
    PayloadHook payloadHook;
    // None sends through the process's default runtime.
    ProviderRuntimePtr runtime;
};

enum class ThinkingFormat { openai, openrouter };

struct ResolvedCompat {
    ThinkingFormat thinkingFormat = ThinkingFormat::openai;
    std::optional<QString> cacheMarkers;
    bool sendStrictFalse = true;
};

// Returns at once; the request runs in the background and every failure arrives as the
// stream's final ErrorEvent.
AssistantMessageEventStreamPtr streamOpenAICompletions(Model model, Context context, OpenAICompletionsOptions options);

namespace openai {

    ResolvedCompat getCompat(Model const& model);
    ProviderHeaders buildHeaders(Model const& model, OpenAICompletionsOptions const& options);
    Json buildParams(Model const& model, Context const& context, OpenAICompletionsOptions const& options,
        ResolvedCompat const& compat);
    Json convertMessages(Model const& model, Context const& context, ResolvedCompat const& compat);
    QString normalizeToolCallId(QString const& id, Model const& model);
    QUrl endpointUrl(Model const& model);

} // namespace openai

} // namespace tessarin::agent_harness
