#include "app/packages/agent_harness/anthropic_messages.h"

#include "app/packages/agent_harness/image_downgrade.h"
#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

namespace {

    Json text(QString const& s) { return s.toStdString(); }
    bool isBlank(QStringView s) { return s.trimmed().isEmpty(); }
    Json const kCacheMarker = Json { { "type", "ephemeral" } };

    Json textPart(QString const& t) { return Json { { "type", "text" }, { "text", text(t) } }; }

    Json imagePart(ImageContent const& image)
    {
        return Json { { "type", "image" },
            { "source",
                Json { { "type", "base64" }, { "media_type", text(image.mimeType) }, { "data", text(image.data) } } } };
    }

    bool thinkingOn(Model const& model, AnthropicOptions const& options)
    {
        if (!model.reasoning)
            return false;
        if (options.thinkingEnabled)
            return *options.thinkingEnabled;
        return model.defaultReasoningEffort.has_value();
    }

    std::optional<QString> thinkingLevel(Model const& model, AnthropicOptions const& options)
    {
        if (!thinkingOn(model, options))
            return std::nullopt;
        if (options.thinkingEnabled == true)
            return options.thinkingLevel ? options.thinkingLevel
                                         : model.defaultReasoningEffort.value_or(QStringLiteral("minimal"));
        return model.defaultReasoningEffort;
    }

    std::optional<Json> convertUserMessage(UserMessage const& m)
    {
        if (auto const* s = std::get_if<QString>(&m.content)) {
            if (isBlank(*s))
                return std::nullopt;
            return Json { { "role", "user" }, { "content", text(*s) } };
        }
        Json parts = Json::array();
        for (auto const& block : std::get<ContentList>(m.content)) {
            if (auto const* t = std::get_if<TextContent>(&block)) {
                if (!isBlank(t->text.view()))
                    parts.push_back(textPart(t->text.toString()));
            } else if (auto const* i = std::get_if<ImageContent>(&block)) {
                parts.push_back(imagePart(*i));
            }
        }
        if (parts.empty())
            return std::nullopt;
        return Json { { "role", "user" }, { "content", parts } };
    }

    std::optional<Json> convertAssistantMessage(AssistantMessage const& m)
    {
        bool const native = m.api == QLatin1String(kApiAnthropicMessages);
        Json parts = Json::array();
        for (auto const& block : m.content) {
            if (auto const* t = std::get_if<TextContent>(&block)) {
                if (!isBlank(t->text.view()))
                    parts.push_back(textPart(t->text.toString()));
            } else if (auto const* th = std::get_if<ThinkingContent>(&block)) {
                if (th->redacted && native) {
                    parts.push_back(Json {
                        { "type", "redacted_thinking" }, { "data", text(th->thinkingSignature.value_or(QString())) } });
                    continue;
                }
                bool const signed_ = native && th->thinkingSignature && !isBlank(*th->thinkingSignature);
                if (isBlank(th->thinking.view()) && !signed_)
                    continue;
                if (signed_)
                    parts.push_back(Json { { "type", "thinking" }, { "thinking", text(th->thinking.toString()) },
                        { "signature", text(*th->thinkingSignature) } });
                else
                    parts.push_back(textPart(th->thinking.toString()));
            } else if (auto const* c = std::get_if<ToolCall>(&block)) {
                parts.push_back(Json { { "type", "tool_use" }, { "id", text(anthropic::normalizeToolCallId(c->id)) },
                    { "name", text(c->name) }, { "input", c->args() } });
            }
        }
        if (parts.empty())
            return std::nullopt;
        return Json { { "role", "assistant" }, { "content", parts } };
    }

    Json convertResultContent(ContentList const& content)
    {
        bool const hasImage = std::any_of(
            content.begin(), content.end(), [](auto const& b) { return std::holds_alternative<ImageContent>(b); });
        if (!hasImage) {
            QStringList texts;
            for (auto const& b : content) {
                if (auto const* t = std::get_if<TextContent>(&b))
                    texts << t->text.toString();
            }
            return text(texts.join(QLatin1Char('\n')));
        }
        Json parts = Json::array();
        bool hasText = false;
        for (auto const& b : content) {
            if (auto const* t = std::get_if<TextContent>(&b)) {
                parts.push_back(textPart(t->text.toString()));
                hasText = true;
            } else if (auto const* i = std::get_if<ImageContent>(&b)) {
                parts.push_back(imagePart(*i));
            }
        }
        if (!hasText)
            parts.insert(parts.begin(), textPart(QStringLiteral("(see attached image)")));
        return parts;
    }

    Json convertMessages(Model const& model, Context const& context)
    {
        std::vector<Message> storage;
        auto const& conversation = downgradeUnsupportedImages(context.messages, model, storage);
        Json messages = Json::array();
        Json results = Json::array();
        auto flush = [&] {
            if (!results.empty())
                messages.push_back(Json { { "role", "user" }, { "content", results } });
            results = Json::array();
        };
        for (auto const& m : conversation) {
            if (auto const* r = std::get_if<ToolResultMessage>(&m)) {
                results.push_back(Json { { "type", "tool_result" },
                    { "tool_use_id", text(anthropic::normalizeToolCallId(r->toolCallId)) },
                    { "content", convertResultContent(r->content) }, { "is_error", r->isError } });
                continue;
            }
            flush();
            auto entry = std::holds_alternative<UserMessage>(m)
                ? convertUserMessage(std::get<UserMessage>(m))
                : convertAssistantMessage(std::get<AssistantMessage>(m));
            if (entry)
                messages.push_back(std::move(*entry));
        }
        flush();
        if (!messages.empty() && messages.back().value("role", Json()) == "user") {
            auto& content = messages.back()["content"];
            if (content.is_array() && !content.empty()) {
                auto& last = content.back();
                auto const type = last.value("type", Json());
                if (type == "text" || type == "image" || type == "tool_result")
                    last["cache_control"] = kCacheMarker;
            } else if (content.is_string()) {
                content = Json::array(
                    { Json { { "type", "text" }, { "text", content }, { "cache_control", kCacheMarker } } });
            }
        }
        return messages;
    }

} // namespace

std::int64_t thinkingBudgetForLevel(std::optional<QString> const& level)
{
    if (!level)
        return 0;
    if (*level == QLatin1String("minimal"))
        return 1024;
    if (*level == QLatin1String("low"))
        return 2048;
    if (*level == QLatin1String("medium"))
        return 8192;
    if (*level == QLatin1String("high"))
        return 16384;
    throw ArgumentError(QStringLiteral("level"), QStringLiteral("unknown thinking level"));
}

QString clampThinkingLevel(QString const& level)
{
    if (level == QLatin1String("xhigh") || level == QLatin1String("max"))
        return QStringLiteral("high");
    return level;
}

std::pair<std::int64_t, std::int64_t> adjustMaxTokensForThinking(
    std::optional<std::int64_t> requested, std::optional<QString> const& level, std::int64_t modelMaxTokens)
{
    std::int64_t const budget
        = thinkingBudgetForLevel(level ? std::optional(clampThinkingLevel(*level)) : std::nullopt);
    std::int64_t maximum = modelMaxTokens;
    if (requested)
        maximum = std::min(*requested + budget, modelMaxTokens);
    std::int64_t const sent = budget < maximum ? budget : std::max<std::int64_t>(0, maximum - 1024);
    return { maximum, sent };
}

namespace anthropic {

    QString normalizeToolCallId(QString const& id)
    {
        QString out = id;
        for (auto& c : out) {
            bool const ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || c == QLatin1Char('_') || c == QLatin1Char('-');
            if (!ok)
                c = QLatin1Char('_');
        }
        return out.left(64);
    }

    ProviderHeaders buildHeaders(Model const&, Context const&, AnthropicOptions const&, QString const& key)
    {
        return {
            { QStringLiteral("content-type"), QStringLiteral("application/json") },
            { QStringLiteral("accept"), QStringLiteral("application/json") },
            { QStringLiteral("anthropic-version"), QStringLiteral("2023-06-01") },
            { QStringLiteral("x-api-key"), key },
            { QStringLiteral("anthropic-beta"), QStringLiteral("interleaved-thinking-2025-05-14") },
        };
    }

    Json buildParams(Model const& model, Context const& context, AnthropicOptions const& options)
    {
        auto const level = thinkingLevel(model, options);
        auto const [maxTokens, budget] = adjustMaxTokensForThinking(options.maxTokens, level, model.maxTokens);
        Json body = Json::object();
        body["model"] = text(model.id);
        body["messages"] = convertMessages(model, context);
        body["max_tokens"] = maxTokens;
        body["stream"] = true;
        body["system"] = Json::array({ Json { { "type", "text" },
            { "text", text(context.systemPrompt.value_or(QString())) }, { "cache_control", kCacheMarker } } });
        bool const on = thinkingOn(model, options);
        if (options.temperature && !on && options.thinkingEnabled != true)
            body["temperature"] = *options.temperature;
        if (context.tools && !context.tools->empty()) {
            Json tools = Json::array();
            for (auto const& tool : *context.tools) {
                Json const& schema = tool.parameters;
                Json properties
                    = schema.is_object() && schema.contains("properties") ? schema["properties"] : Json::object();
                Json required = schema.is_object() && schema.contains("required") ? schema["required"] : Json::array();
                tools.push_back(Json { { "name", text(tool.name) }, { "description", text(tool.description) },
                    { "eager_input_streaming", true },
                    { "input_schema",
                        Json { { "type", "object" }, { "properties", properties }, { "required", required } } } });
            }
            tools.back()["cache_control"] = kCacheMarker;
            body["tools"] = tools;
        }
        std::optional<bool> const thinkingSwitch = options.thinkingEnabled ? options.thinkingEnabled
            : on                                                           ? std::optional(true)
                                                                           : std::nullopt;
        if (model.reasoning && thinkingSwitch) {
            if (*thinkingSwitch) {
                if (budget >= 1)
                    body["thinking"]
                        = Json { { "type", "enabled" }, { "budget_tokens", budget }, { "display", "summarized" } };
            } else {
                body["thinking"] = Json { { "type", "disabled" } };
            }
        }
        if (options.toolChoice)
            body["tool_choice"] = Json { { "type", text(*options.toolChoice) } };
        return body;
    }

    QUrl endpointUrl(Model const& model) { return QUrl(model.baseUrl + QStringLiteral("/v1/messages")); }

} // namespace anthropic

} // namespace tessarin::agent_harness
