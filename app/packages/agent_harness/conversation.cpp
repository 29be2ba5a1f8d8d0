#include "app/packages/agent_harness/conversation.h"

#include "app/packages/agent_harness/rate_limit.h"

namespace tessarin::agent_harness {

namespace {

    Json text(QString const& s) { return s.toStdString(); }
    Json text(SharedText const& s) { return s.view().toUtf8().toStdString(); }

    Json epochMs(QDateTime const& t) { return t.toMSecsSinceEpoch(); }

    Json blocksJson(ContentList const& blocks)
    {
        Json list = Json::array();
        for (auto const& b : blocks)
            list.push_back(toJson(b));
        return list;
    }

} // namespace

Json const& ToolCall::args() const
{
    static Json const empty = Json::object();
    return arguments ? *arguments : empty;
}

QString stopReasonName(StopReason reason)
{
    switch (reason) {
    case StopReason::stop:
        return QStringLiteral("stop");
    case StopReason::length:
        return QStringLiteral("length");
    case StopReason::toolUse:
        return QStringLiteral("toolUse");
    case StopReason::error:
        return QStringLiteral("error");
    case StopReason::aborted:
        return QStringLiteral("aborted");
    }
    return {};
}

Json sanitizeToolArguments(Json const& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
    case Json::value_t::string:
        return value;
    case Json::value_t::array: {
        Json out = Json::array();
        for (auto const& item : value)
            out.push_back(sanitizeToolArguments(item));
        return out;
    }
    case Json::value_t::object: {
        Json out = Json::object();
        for (auto const& [k, v] : value.items())
            out[k] = sanitizeToolArguments(v);
        return out;
    }
    default:
        return "[unserializable]";
    }
}

Json toJson(ContentBlock const& block)
{
    return std::visit(
        [](auto const& b) -> Json {
            using T = std::decay_t<decltype(b)>;
            Json j = Json::object();
            if constexpr (std::is_same_v<T, TextContent>) {
                j["type"] = "text";
                j["text"] = text(b.text);
            } else if constexpr (std::is_same_v<T, ImageContent>) {
                j["type"] = "image";
                j["data"] = text(b.data);
                j["mimeType"] = text(b.mimeType);
            } else if constexpr (std::is_same_v<T, ThinkingContent>) {
                j["type"] = "thinking";
                j["thinking"] = text(b.thinking);
                j["thinkingSignature"] = b.thinkingSignature ? text(*b.thinkingSignature) : Json(nullptr);
                j["redacted"] = b.redacted;
            } else {
                j["type"] = "toolCall";
                j["id"] = text(b.id);
                j["name"] = text(b.name);
                j["arguments"] = sanitizeToolArguments(b.args());
                if (b.thoughtSignature)
                    j["thoughtSignature"] = text(*b.thoughtSignature);
            }
            return j;
        },
        block);
}

Json toJson(Usage const& usage)
{
    Json j = Json::object();
    j["input"] = usage.input;
    j["output"] = usage.output;
    j["cacheRead"] = usage.cacheRead;
    j["cacheWrite"] = usage.cacheWrite;
    if (usage.cacheWrite1h)
        j["cacheWrite1h"] = *usage.cacheWrite1h;
    if (usage.reasoning)
        j["reasoning"] = *usage.reasoning;
    j["totalTokens"] = usage.totalTokens;
    Json cost = Json::object();
    cost["input"] = usage.cost.input;
    cost["output"] = usage.cost.output;
    cost["cacheRead"] = usage.cost.cacheRead;
    cost["cacheWrite"] = usage.cost.cacheWrite;
    cost["total"] = usage.cost.total;
    j["cost"] = cost;
    return j;
}

Json toJson(AssistantMessage const& m)
{
    Json j = Json::object();
    j["role"] = "assistant";
    j["content"] = blocksJson(m.content);
    j["api"] = text(m.api);
    j["provider"] = text(m.provider);
    j["model"] = text(m.model);
    if (m.responseModel)
        j["responseModel"] = text(*m.responseModel);
    if (m.responseId)
        j["responseId"] = text(*m.responseId);
    j["usage"] = toJson(m.usage);
    j["stopReason"] = text(stopReasonName(m.stopReason));
    if (m.rawStopReason)
        j["rawStopReason"] = text(*m.rawStopReason);
    if (m.errorMessage)
        j["errorMessage"] = text(*m.errorMessage);
    if (m.rateLimit)
        j["rateLimit"] = m.rateLimit->toJson();
    j["timestamp"] = epochMs(m.timestamp);
    return j;
}

Json toJson(Message const& message)
{
    if (auto const* a = std::get_if<AssistantMessage>(&message))
        return toJson(*a);
    Json j = Json::object();
    if (auto const* u = std::get_if<UserMessage>(&message)) {
        j["role"] = "user";
        if (auto const* s = std::get_if<QString>(&u->content))
            j["content"] = text(*s);
        else
            j["content"] = blocksJson(std::get<ContentList>(u->content));
        j["timestamp"] = epochMs(u->timestamp);
        return j;
    }
    auto const& r = std::get<ToolResultMessage>(message);
    j["role"] = "toolResult";
    j["toolCallId"] = text(r.toolCallId);
    j["toolName"] = text(r.toolName);
    j["content"] = blocksJson(r.content);
    j["isError"] = r.isError;
    j["timestamp"] = epochMs(r.timestamp);
    return j;
}

Json toJson(Tool const& tool)
{
    Json j = Json::object();
    j["name"] = text(tool.name);
    j["description"] = text(tool.description);
    j["parameters"] = tool.parameters;
    return j;
}

Json toJson(Context const& context)
{
    Json j = Json::object();
    j["systemPrompt"] = context.systemPrompt ? text(*context.systemPrompt) : Json(nullptr);
    Json messages = Json::array();
    for (auto const& m : context.messages)
        messages.push_back(toJson(m));
    j["messages"] = messages;
    if (context.tools) {
        Json tools = Json::array();
        for (auto const& t : *context.tools)
            tools.push_back(toJson(t));
        j["tools"] = tools;
    }
    return j;
}

Usage calculateCost(Usage usage, Model const& model)
{
    auto price = [](std::int64_t count, double perMillion) { return double(count) * perMillion / 1'000'000.0; };
    usage.cost.input = price(usage.input, model.cost.input);
    usage.cost.output = price(usage.output, model.cost.output);
    usage.cost.cacheRead = price(usage.cacheRead, model.cost.cacheRead);
    usage.cost.cacheWrite = price(usage.cacheWrite, model.cost.cacheWrite);
    usage.cost.total = usage.cost.input + usage.cost.output + usage.cost.cacheRead + usage.cost.cacheWrite;
    return usage;
}

QString userMessageText(std::variant<QString, ContentList> const& content)
{
    if (auto const* s = std::get_if<QString>(&content))
        return *s;
    QStringList parts;
    for (auto const& block : std::get<ContentList>(content)) {
        if (auto const* t = std::get_if<TextContent>(&block))
            parts << t->text.toString();
    }
    return parts.join(QLatin1Char(' '));
}

// ---- readers (for the developer tools) ----

namespace {

    QString str(Json const& j, char const* key)
    {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string())
            return {};
        return QString::fromStdString(it->get<std::string>());
    }

    std::optional<QString> optStr(Json const& j, char const* key)
    {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    }

    QDateTime stamp(Json const& j)
    {
        auto it = j.find("timestamp");
        if (it != j.end() && it->is_number_integer())
            return QDateTime::fromMSecsSinceEpoch(it->get<std::int64_t>());
        return QDateTime::currentDateTime();
    }

    std::optional<ContentBlock> blockFromJson(Json const& j)
    {
        if (!j.is_object())
            return std::nullopt;
        auto const type = str(j, "type");
        if (type == QLatin1String("text"))
            return TextContent { str(j, "text") };
        if (type == QLatin1String("image"))
            return ImageContent { str(j, "data"), str(j, "mimeType") };
        if (type == QLatin1String("thinking"))
            return ThinkingContent { str(j, "thinking"), optStr(j, "thinkingSignature"), j.value("redacted", false) };
        if (type == QLatin1String("toolCall")) {
            auto args = j.contains("arguments") && j["arguments"].is_object() ? j["arguments"] : Json::object();
            return ToolCall { str(j, "id"), str(j, "name"), std::make_shared<Json const>(args),
                optStr(j, "thoughtSignature"), {} };
        }
        return std::nullopt;
    }

    ContentList blocksFromJson(Json const& j)
    {
        ContentList out;
        if (!j.is_array())
            return out;
        for (auto const& item : j) {
            if (auto b = blockFromJson(item))
                out.push_back(std::move(*b));
        }
        return out;
    }

} // namespace

std::optional<Context> contextFromJson(Json const& json, QString* error)
{
    auto fail = [&](QString const& text) -> std::optional<Context> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!json.is_object())
        return fail(QStringLiteral("the context must be a JSON object"));
    Context context;
    context.systemPrompt = optStr(json, "systemPrompt");
    if (json.contains("messages")) {
        if (!json["messages"].is_array())
            return fail(QStringLiteral("\"messages\" must be a list"));
        for (auto const& m : json["messages"]) {
            auto const role = m.is_object() ? str(m, "role") : QString();
            if (role == QLatin1String("user")) {
                UserMessage u;
                if (m.contains("content") && m["content"].is_string())
                    u.content = str(m, "content");
                else
                    u.content = blocksFromJson(m.value("content", Json::array()));
                u.timestamp = stamp(m);
                context.messages.emplace_back(std::move(u));
            } else if (role == QLatin1String("assistant")) {
                AssistantMessage a;
                a.content = blocksFromJson(m.value("content", Json::array()));
                a.api = str(m, "api");
                a.provider = str(m, "provider");
                a.model = str(m, "model");
                a.timestamp = stamp(m);
                context.messages.emplace_back(std::move(a));
            } else if (role == QLatin1String("toolResult")) {
                ToolResultMessage r;
                r.toolCallId = str(m, "toolCallId");
                r.toolName = str(m, "toolName");
                r.content = blocksFromJson(m.value("content", Json::array()));
                r.isError = m.value("isError", false);
                r.timestamp = stamp(m);
                context.messages.emplace_back(std::move(r));
            } else {
                return fail(QStringLiteral("a message has an unknown \"role\""));
            }
        }
    }
    if (json.contains("tools") && json["tools"].is_array()) {
        std::vector<Tool> tools;
        for (auto const& t : json["tools"]) {
            if (!t.is_object())
                continue;
            tools.push_back(Tool {
                str(t, "name"), str(t, "description"), t.contains("parameters") ? t["parameters"] : Json::object() });
        }
        context.tools = std::move(tools);
    }
    return context;
}

} // namespace tessarin::agent_harness
