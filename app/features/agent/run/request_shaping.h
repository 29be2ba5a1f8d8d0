#pragma once

// The small pure operations that shape what goes to a model provider: the descriptor of a
// direct request, each request's output limit, the character and token estimate of a
// conversation, the reasoning variant's body merged into the payload, the provider's own web
// search tool, the OpenCode Go session header and two provider error tests.

#include "app/features/agent/run/system_prompt.h"
#include "app/features/models/model_variants.h"
#include "app/packages/agent_harness/conversation.h"
#include "app/packages/agent_harness/provider_headers.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tessarin::agent::run {

using agent_harness::Json;

struct DirectModelRequest {
    QString baseUrl;
    bool anthropicStyle = false;
    std::optional<std::int64_t> maxOutputTokens;
    QString modelId;
    bool reasoning = false;
    std::optional<QString> reasoningEffort;
    std::optional<QStringList> inputModalities;
    std::optional<std::int64_t> contextWindow;
};

// The turn loop of the direct model connection: its request shaping and its system prompt
// (system_prompt.cpp).
class AgentHarnessRunner {
public:
    static constexpr std::int64_t defaultMaxOutputTokens = 8192;
    static constexpr std::int64_t largestDescriptorOutput = 16384;
    static constexpr std::int64_t defaultOutputLimit = 32000;
    static constexpr std::int64_t largestOutputLimit = 256000;
    static constexpr std::int64_t smallestOutputRoom = 1024;
    // What one image counts for in the character estimate.
    static constexpr std::int64_t imageChars = 4000;

    static agent_harness::Model buildDirectModel(DirectModelRequest const& request);
    // The output cap of one request: the configured maximum (32000 by default, at most
    // 256000), no more than the room the prompt leaves in the context window (at least 1024).
    static std::int64_t outputLimit(
        std::int64_t contextWindow, std::int64_t promptTokens, std::optional<std::int64_t> maxOutputTokens);
    static std::int64_t estimateTokens(std::vector<agent_harness::Message> const& messages);
    static std::int64_t historyMessageChars(agent_harness::Message const& message);
    // The variant's request body merged into the payload, maps one level deep.
    static Json withVariantPayload(Json payload, std::optional<models::ModelVariant> const& variant);
    static Json withAnthropicWebSearch(Json payload);
    static bool isVariantRejection(QString const& errorText);
    static QString thinkingText(agent_harness::ContentList const& content);

    static QString buildDirectSystemPrompt(DirectSystemPromptInputs const& inputs);
    static QString projectInstructionsSection(ProjectInstructions const& instructions);
    // Whether an attachment is listed as a file on disk in the prompt: PDF and Word files.
    static bool isDocumentAttachment(QString const& fileName);
    // Stored assistant text as a message of the conversation history.
    static agent_harness::AssistantMessage assistantHistoryMessage(QString const& text);
};

// The session header of OpenCode Go requests, or none for other endpoints or a blank id.
std::optional<agent_harness::ExtraHeaders> goChatHeaders(
    QString const& baseUrl, std::optional<QString> const& sessionId);
bool isMissingGoSessionError(QString const& text);

// The character weights of a conversation's messages, remembered per tool call: messages are
// never changed once appended, and the estimate is needed before every request, while the
// JSON text of long tool arguments is what costs.
class MessageWeightCache {
public:
    std::int64_t historyMessageChars(agent_harness::Message const& message);
    std::int64_t estimateTokens(std::vector<agent_harness::Message> const& messages);

private:
    std::int64_t argumentChars(agent_harness::ToolCall const& call);

    struct Entry {
        std::weak_ptr<Json const> arguments;
        std::int64_t chars = 0;
    };
    std::unordered_map<Json const*, Entry> m_arguments;
};

} // namespace tessarin::agent::run
