#pragma once

// The conversation model of the agent harness: messages, content blocks, usage and cost,
// stop reasons, the model descriptor, the request context and tool descriptions.

#include "app/packages/agent_harness/shared_text.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>
#include <vector>

namespace tessarin::agent_harness {

using Json = nlohmann::ordered_json;

struct RateLimitInfo;

struct TextContent {
    SharedText text;
};

struct ImageContent {
    QString data; // standard Base64
    QString mimeType;
};

struct ThinkingContent {
    SharedText thinking;
    std::optional<QString> thinkingSignature;
    bool redacted = false;
};

struct ToolCall {
    QString id;
    QString name;
    // Shared so that the snapshots of a long answer do not copy finished arguments.
    std::shared_ptr<Json const> arguments;
    std::optional<QString> thoughtSignature;
    // The raw argument text so far, only on snapshots taken while the call streams.
    std::optional<SharedText> partialArguments;

    Json const& args() const;
};

using ContentBlock = std::variant<TextContent, ImageContent, ThinkingContent, ToolCall>;
using ContentList = std::vector<ContentBlock>;

enum class StopReason { stop, length, toolUse, error, aborted };
QString stopReasonName(StopReason reason);

struct UsageCost {
    double input = 0;
    double output = 0;
    double cacheRead = 0;
    double cacheWrite = 0;
    double total = 0;
};

struct Usage {
    std::int64_t input = 0;
    std::int64_t output = 0;
    std::int64_t cacheRead = 0;
    std::int64_t cacheWrite = 0;
    std::optional<std::int64_t> cacheWrite1h;
    std::optional<std::int64_t> reasoning;
    std::int64_t totalTokens = 0;
    UsageCost cost;
};

struct UserMessage {
    std::variant<QString, ContentList> content;
    QDateTime timestamp = QDateTime::currentDateTime();
};

struct AssistantMessage {
    ContentList content;
    QString api;
    QString provider;
    QString model;
    std::optional<QString> responseModel;
    std::optional<QString> responseId;
    Usage usage;
    StopReason stopReason = StopReason::stop;
    std::optional<QString> rawStopReason;
    std::optional<QString> errorMessage;
    std::shared_ptr<RateLimitInfo const> rateLimit;
    QDateTime timestamp = QDateTime::currentDateTime();
};

struct ToolResultMessage {
    QString toolCallId;
    QString toolName;
    ContentList content;
    bool isError = false;
    QDateTime timestamp = QDateTime::currentDateTime();
};

using Message = std::variant<UserMessage, AssistantMessage, ToolResultMessage>;

struct ModelCost {
    double input = 0;
    double output = 0;
    double cacheRead = 0;
    double cacheWrite = 0;
};

inline constexpr char const* kApiOpenAICompletions = "openai-completions";
inline constexpr char const* kApiAnthropicMessages = "anthropic-messages";

struct Model {
    QString id;
    QString api;
    QString provider;
    QString baseUrl;
    bool reasoning = false;
    QStringList input { QStringLiteral("text") };
    std::optional<QString> defaultReasoningEffort;
    ModelCost cost;
    std::int64_t contextWindow = 0;
    std::int64_t maxTokens = 0;

    bool takesImages() const { return input.contains(QStringLiteral("image")); }
};

struct Tool {
    QString name;
    QString description;
    Json parameters = Json::object();
};

struct Context {
    std::optional<QString> systemPrompt;
    std::vector<Message> messages;
    std::optional<std::vector<Tool>> tools;
};

// JSON forms; key order is part of the form.
Json toJson(ContentBlock const& block);
Json toJson(Message const& message);
Json toJson(AssistantMessage const& message);
Json toJson(Usage const& usage);
Json toJson(Tool const& tool);
Json toJson(Context const& context);
Json sanitizeToolArguments(Json const& value);

// Fills in the cost of `usage` from the model's prices per million tokens.
Usage calculateCost(Usage usage, Model const& model);
QString userMessageText(std::variant<QString, ContentList> const& content);

// Readers of the JSON forms, used by the command-line tools to load a conversation.
std::optional<Context> contextFromJson(Json const& json, QString* error = nullptr);

} // namespace tessarin::agent_harness
