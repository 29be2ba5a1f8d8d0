#include "app/packages/agent_harness/openai_completions.h"

#include "app/packages/agent_harness/image_downgrade.h"
#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness::openai {

namespace {

    // Substring tests on the base URL that recognise the two providers with special wire rules.
    constexpr char const* kOpenRouterHost = "openrouter.ai";
    constexpr char const* kGoogleGenerativeLanguageHost = "generativelanguage.googleapis.com";

    Json text(QString const& s) { return s.toStdString(); }

    bool isBlank(QStringView s) { return s.trimmed().isEmpty(); }

    Json imagePart(ImageContent const& image)
    {
        return Json { { "type", "image_url" },
            { "image_url",
                Json { { "url", text(QStringLiteral("data:") + image.mimeType + ";base64," + image.data) } } } };
    }

    std::optional<Json> convertUserMessage(UserMessage const& m)
    {
        if (auto const* s = std::get_if<QString>(&m.content))
            return Json { { "role", "user" }, { "content", text(*s) } };
        Json parts = Json::array();
        for (auto const& block : std::get<ContentList>(m.content)) {
            if (auto const* t = std::get_if<TextContent>(&block))
                parts.push_back(Json { { "type", "text" }, { "text", text(t->text.toString()) } });
            else if (auto const* i = std::get_if<ImageContent>(&block))
                parts.push_back(imagePart(*i));
        }
        if (parts.empty())
            return std::nullopt;
        return Json { { "role", "user" }, { "content", parts } };
    }

    std::optional<Json> convertAssistantMessage(AssistantMessage const& m, Model const& model)
    {
        Json out = Json { { "role", "assistant" } };
        QString answer;
        std::vector<ThinkingContent const*> thinking;
        std::vector<ToolCall const*> calls;
        for (auto const& block : m.content) {
            if (auto const* t = std::get_if<TextContent>(&block)) {
                if (!isBlank(t->text.view()))
                    answer += t->text.view();
            } else if (auto const* th = std::get_if<ThinkingContent>(&block)) {
                if (!isBlank(th->thinking.view()))
                    thinking.push_back(th);
            } else if (auto const* c = std::get_if<ToolCall>(&block)) {
                calls.push_back(c);
            }
        }
        if (!answer.isEmpty())
            out["content"] = text(answer);
        if (!thinking.empty()) {
            auto const& signature = thinking.front()->thinkingSignature;
            if (signature && !signature->isEmpty()) {
                QStringList texts;
                for (auto const* th : thinking)
                    texts << th->thinking.toString();
                out[signature->toStdString()] = text(texts.join(QLatin1Char('\n')));
            }
        }
        if (!calls.empty()) {
            Json list = Json::array();
            for (auto const* c : calls) {
                list.push_back(Json { { "id", text(normalizeToolCallId(c->id, model)) }, { "type", "function" },
                    { "function", Json { { "name", text(c->name) }, { "arguments", c->args().dump() } } } });
            }
            out["tool_calls"] = list;
            Json details = Json::array();
            for (auto const* c : calls) {
                if (!c->thoughtSignature)
                    continue;
                try {
                    details.push_back(parseJsonStrict(QStringView(*c->thoughtSignature)));
                } catch (FormatError const&) {
                    // A signature that is not JSON cannot travel back as a detail.
                }
            }
            if (!details.empty())
                out["reasoning_details"] = details;
        }
        bool const hasText = out.contains("content") && out["content"].is_string()
            && !out["content"].get_ref<std::string const&>().empty();
        if (!hasText && !out.contains("tool_calls"))
            return std::nullopt;
        return out;
    }

    void convertToolResultRun(std::vector<ToolResultMessage const*> const& run, Model const& model, Json& messages)
    {
        Json images = Json::array();
        for (auto const* r : run) {
            QStringList texts;
            bool hasImage = false;
            for (auto const& block : r->content) {
                if (auto const* t = std::get_if<TextContent>(&block)) {
                    texts << t->text.toString();
                } else if (auto const* i = std::get_if<ImageContent>(&block)) {
                    hasImage = true;
                    if (model.takesImages())
                        images.push_back(imagePart(*i));
                }
            }
            QString content = texts.join(QLatin1Char('\n'));
            if (content.isEmpty())
                content = hasImage ? QStringLiteral("(see attached image)") : QStringLiteral("(no tool output)");
            messages.push_back(Json { { "role", "tool" }, { "content", text(content) },
                { "tool_call_id", text(normalizeToolCallId(r->toolCallId, model)) } });
        }
        if (!images.empty()) {
            Json parts
                = Json::array({ Json { { "type", "text" }, { "text", "Attached image(s) from tool result:" } } });
            for (auto& part : images)
                parts.push_back(std::move(part));
            messages.push_back(Json { { "role", "user" }, { "content", parts } });
        }
    }

    bool hasToolHistory(std::vector<Message> const& messages)
    {
        for (auto const& m : messages) {
            if (std::holds_alternative<ToolResultMessage>(m))
                return true;
            if (auto const* a = std::get_if<AssistantMessage>(&m)) {
                for (auto const& b : a->content) {
                    if (std::holds_alternative<ToolCall>(b))
                        return true;
                }
            }
        }
        return false;
    }

    Json const kCacheMarker = Json { { "type", "ephemeral" } };

    bool addCacheControlToTextContent(Json& message)
    {
        auto it = message.find("content");
        if (it == message.end())
            return false;
        if (it->is_string()) {
            if (it->get_ref<std::string const&>().empty())
                return false;
            *it = Json::array({ Json { { "type", "text" }, { "text", *it }, { "cache_control", kCacheMarker } } });
            return true;
        }
        if (it->is_array()) {
            for (auto part = it->rbegin(); part != it->rend(); ++part) {
                if (part->is_object() && part->value("type", Json()) == "text") {
                    (*part)["cache_control"] = kCacheMarker;
                    return true;
                }
            }
        }
        return false;
    }

    void applyAnthropicCacheControl(Json& body)
    {
        auto messages = body.find("messages");
        if (messages == body.end() || !messages->is_array())
            return;
        for (auto& m : *messages) {
            auto const role = m.value("role", Json());
            if (role == "system" || role == "developer") {
                addCacheControlToTextContent(m);
                break;
            }
        }
        if (auto tools = body.find("tools");
            tools != body.end() && tools->is_array() && !tools->empty() && tools->back().is_object())
            tools->back()["cache_control"] = kCacheMarker;
        for (auto m = messages->rbegin(); m != messages->rend(); ++m) {
            auto const role = m->value("role", Json());
            if ((role == "user" || role == "assistant" || role == "tool") && addCacheControlToTextContent(*m))
                break;
        }
    }

} // namespace

ResolvedCompat getCompat(Model const& model)
{
    bool const openRouter
        = model.provider == QLatin1String("openrouter") || model.baseUrl.contains(QLatin1String(kOpenRouterHost));
    bool const google = model.provider == QLatin1String("google")
        || model.baseUrl.contains(QLatin1String(kGoogleGenerativeLanguageHost));
    bool const dial = model.provider == QLatin1String("dial");
    ResolvedCompat compat;
    compat.thinkingFormat = openRouter ? ThinkingFormat::openrouter : ThinkingFormat::openai;
    if (openRouter && model.id.startsWith(QLatin1String("anthropic/")))
        compat.cacheMarkers = QStringLiteral("anthropic");
    compat.sendStrictFalse = !(dial || google);
    return compat;
}

ProviderHeaders buildHeaders(Model const&, OpenAICompletionsOptions const& options)
{
    ProviderHeaders headers { { QStringLiteral("content-type"), QStringLiteral("application/json") } };
    if (options.apiKey && !options.apiKey->isEmpty())
        headers.emplace_back(QStringLiteral("authorization"), QStringLiteral("Bearer ") + *options.apiKey);
    return mergeProviderHeaders(std::move(headers), options.headers);
}

QString normalizeToolCallId(QString const& id, Model const& model)
{
    if (id.contains(QLatin1Char('|'))) {
        QString cut = id.left(id.indexOf(QLatin1Char('|')));
        for (auto& c : cut) {
            bool const ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || c == QLatin1Char('_') || c == QLatin1Char('-');
            if (!ok)
                c = QLatin1Char('_');
        }
        return cut.left(40);
    }
    if (model.provider == QLatin1String("openai")) {
        if (id.contains(QLatin1String("__thought__")))
            return id;
        return id.left(40);
    }
    return id;
}

Json convertMessages(Model const& model, Context const& context, ResolvedCompat const&)
{
    Json messages = Json::array();
    messages.push_back(Json { { "role", "system" }, { "content", text(context.systemPrompt.value_or(QString())) } });
    std::vector<Message> storage;
    auto const& conversation = downgradeUnsupportedImages(context.messages, model, storage);
    std::vector<ToolResultMessage const*> run;
    auto flushRun = [&] {
        if (!run.empty())
            convertToolResultRun(run, model, messages);
        run.clear();
    };
    for (auto const& m : conversation) {
        if (auto const* r = std::get_if<ToolResultMessage>(&m)) {
            run.push_back(r);
            continue;
        }
        flushRun();
        std::optional<Json> entry;
        if (auto const* u = std::get_if<UserMessage>(&m))
            entry = convertUserMessage(*u);
        else
            entry = convertAssistantMessage(std::get<AssistantMessage>(m), model);
        if (entry)
            messages.push_back(std::move(*entry));
    }
    flushRun();
    return messages;
}

Json buildParams(
    Model const& model, Context const& context, OpenAICompletionsOptions const& options, ResolvedCompat const& compat)
{
    Json body = Json::object();
    body["model"] = text(model.id);
    body["messages"] = convertMessages(model, context, compat);
    body["stream"] = true;
    body["stream_options"] = Json { { "include_usage", true } };
    if (options.maxTokens)
        body["max_completion_tokens"] = *options.maxTokens;
    else if (model.maxTokens > 0)
        body["max_completion_tokens"] = model.maxTokens;
    if (options.temperature)
        body["temperature"] = *options.temperature;
    if (context.tools && !context.tools->empty()) {
        Json tools = Json::array();
        for (auto const& tool : *context.tools) {
            Json t = Json { { "type", "function" },
                { "function",
                    Json { { "name", text(tool.name) }, { "description", text(tool.description) },
                        { "parameters", tool.parameters } } } };
            if (compat.sendStrictFalse)
                t["strict"] = false;
            tools.push_back(std::move(t));
        }
        body["tools"] = tools;
    } else if (hasToolHistory(context.messages)) {
        body["tools"] = Json::array();
    }
    if (options.toolChoice)
        body["tool_choice"] = text(*options.toolChoice);
    if (model.reasoning) {
        auto const effort = options.reasoningEffort ? options.reasoningEffort : model.defaultReasoningEffort;
        if (effort) {
            if (compat.thinkingFormat == ThinkingFormat::openrouter)
                body["reasoning"] = Json { { "effort", text(*effort) } };
            else
                body["reasoning_effort"] = text(*effort);
        }
    }
    if (compat.cacheMarkers == QLatin1String("anthropic"))
        applyAnthropicCacheControl(body);
    return body;
}

QUrl endpointUrl(Model const& model) { return QUrl(model.baseUrl + QStringLiteral("/chat/completions")); }

} // namespace tessarin::agent_harness::openai
