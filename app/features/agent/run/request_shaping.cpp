#include "app/features/agent/run/request_shaping.h"

#include "app/features/models/catalog_service.h"
#include "app/packages/agent_harness/models_endpoint.h"
#include "app/platform/values/json.h"

#include <cmath>

namespace tessarin::agent::run {

using namespace agent_harness;

namespace {

    std::int64_t argumentTextChars(ToolCall const& call)
    {
        return QString::fromUtf8(values::dumpJson(call.args())).size();
    }

    std::int64_t blocksChars(ContentList const& content, bool withThinking,
        std::function<std::int64_t(ToolCall const&)> const& argumentChars)
    {
        std::int64_t total = 0;
        for (auto const& block : content) {
            if (auto const* text = std::get_if<TextContent>(&block))
                total += text->text.size();
            else if (std::holds_alternative<ImageContent>(block))
                total += AgentHarnessRunner::imageChars;
            else if (auto const* thinking = std::get_if<ThinkingContent>(&block); thinking && withThinking)
                total += thinking->thinking.size();
            else if (auto const* call = std::get_if<ToolCall>(&block); call && argumentChars)
                total += call->name.size() + argumentChars(*call);
        }
        return total;
    }

    std::int64_t messageChars(Message const& message, std::function<std::int64_t(ToolCall const&)> const& argumentChars)
    {
        if (auto const* user = std::get_if<UserMessage>(&message)) {
            if (auto const* text = std::get_if<QString>(&user->content))
                return text->size();
            return blocksChars(std::get<ContentList>(user->content), false, nullptr);
        }
        if (auto const* assistant = std::get_if<AssistantMessage>(&message))
            return blocksChars(assistant->content, true, argumentChars);
        if (auto const* result = std::get_if<ToolResultMessage>(&message))
            return blocksChars(result->content, false, nullptr);
        return 0;
    }

} // namespace

Model AgentHarnessRunner::buildDirectModel(DirectModelRequest const& request)
{
    Model model;
    model.id = request.modelId;
    model.api = QString::fromLatin1(request.anthropicStyle ? kApiAnthropicMessages : kApiOpenAICompletions);
    model.provider = request.anthropicStyle ? QStringLiteral("anthropic")
                                            : models::ModelCatalogService::providerKeyForBaseUrl(request.baseUrl);
    model.baseUrl = request.baseUrl;
    model.reasoning = request.reasoning;
    model.input = request.inputModalities && !request.inputModalities->isEmpty() ? *request.inputModalities
                                                                                 : inputModalitiesFor(request.modelId);
    model.defaultReasoningEffort = request.reasoningEffort;
    model.contextWindow = request.contextWindow.value_or(request.anthropicStyle ? 200000 : 128000);
    std::int64_t maxTokens = request.maxOutputTokens.value_or(defaultMaxOutputTokens);
    if (maxTokens < 1)
        maxTokens = defaultMaxOutputTokens;
    maxTokens = std::min(maxTokens, largestDescriptorOutput);
    if (request.contextWindow && *request.contextWindow > 0 && *request.contextWindow < maxTokens)
        maxTokens = *request.contextWindow;
    model.maxTokens = maxTokens;
    return model;
}

std::int64_t AgentHarnessRunner::outputLimit(
    std::int64_t contextWindow, std::int64_t promptTokens, std::optional<std::int64_t> maxOutputTokens)
{
    std::int64_t const base = maxOutputTokens && *maxOutputTokens >= 1 ? std::min(*maxOutputTokens, largestOutputLimit)
                                                                       : defaultOutputLimit;
    if (contextWindow < 1)
        return base;
    auto const window = std::int64_t(std::floor(double(contextWindow) * 0.99));
    auto const prompt = std::int64_t(std::ceil(double(promptTokens) * 1.15));
    std::int64_t const room = std::max(window - prompt, smallestOutputRoom);
    return std::min(base, room);
}

std::int64_t AgentHarnessRunner::historyMessageChars(Message const& message)
{
    return messageChars(message, argumentTextChars);
}

std::int64_t AgentHarnessRunner::estimateTokens(std::vector<Message> const& messages)
{
    std::int64_t chars = 0;
    for (auto const& message : messages)
        chars += historyMessageChars(message);
    return chars / 4;
}

Json AgentHarnessRunner::withVariantPayload(Json payload, std::optional<models::ModelVariant> const& variant)
{
    if (!variant || !variant->extraBody.is_object() || variant->extraBody.empty())
        return payload;
    for (auto const& [key, value] : variant->extraBody.items()) {
        auto current = payload.find(key);
        if (value.is_object() && current != payload.end() && current->is_object()) {
            Json merged = *current;
            for (auto const& [innerKey, innerValue] : value.items())
                merged[innerKey] = innerValue;
            payload[key] = std::move(merged);
        } else {
            payload[key] = value;
        }
    }
    return payload;
}

Json AgentHarnessRunner::withAnthropicWebSearch(Json payload)
{
    Json tools = Json::array();
    if (auto it = payload.find("tools"); it != payload.end() && it->is_array())
        tools = *it;
    tools.push_back(Json { { "type", "web_search_20250305" }, { "name", "web_search" }, { "max_uses", 2 } });
    payload["tools"] = std::move(tools);
    return payload;
}

bool AgentHarnessRunner::isVariantRejection(QString const& errorText)
{
    QString const lower = errorText.toLower();
    auto const has = [&](char const* fragment) { return lower.contains(QLatin1String(fragment)); };
    return (has("reasoning") || has("thinking") || has("effort"))
        && (has("400") || has("invalid") || has("unsupported") || has("unknown") || has("not supported"));
}

QString AgentHarnessRunner::thinkingText(ContentList const& content)
{
    QStringList parts;
    for (auto const& block : content)
        if (auto const* thinking = std::get_if<ThinkingContent>(&block))
            if (QString const text = thinking->thinking.toString(); !text.trimmed().isEmpty())
                parts << text;
    return parts.join(QStringLiteral("\n\n"));
}

std::optional<ExtraHeaders> goChatHeaders(QString const& baseUrl, std::optional<QString> const& sessionId)
{
    QString const id = sessionId.value_or(QString()).trimmed();
    if (!models::ModelCatalogService::isOpenCodeGoEndpoint(baseUrl) || id.isEmpty())
        return std::nullopt;
    return ExtraHeaders { { QStringLiteral("x-opencode-session"), id } };
}

bool isMissingGoSessionError(QString const& text) { return text.toLower().contains(QLatin1String("missingsessionid")); }

std::int64_t MessageWeightCache::argumentChars(ToolCall const& call)
{
    if (!call.arguments)
        return argumentTextChars(call);
    Json const* key = call.arguments.get();
    auto it = m_arguments.find(key);
    // The weak pointer tells a live entry from one whose address was freed and reused.
    if (it != m_arguments.end() && it->second.arguments.lock() == call.arguments)
        return it->second.chars;
    std::int64_t const chars = argumentTextChars(call);
    m_arguments[key] = Entry { call.arguments, chars };
    return chars;
}

std::int64_t MessageWeightCache::historyMessageChars(Message const& message)
{
    return messageChars(message, [this](ToolCall const& call) { return argumentChars(call); });
}

std::int64_t MessageWeightCache::estimateTokens(std::vector<Message> const& messages)
{
    std::int64_t chars = 0;
    for (auto const& message : messages)
        chars += historyMessageChars(message);
    return chars / 4;
}

} // namespace tessarin::agent::run
