#include "app/packages/agent_harness/models_endpoint.h"

#include "app/packages/agent_harness/json_repair.h"

#include <cmath>

namespace tessarin::agent_harness {

namespace {

    // The first present key decides; a value that is not a positive number ends the search.
    std::optional<qint64> firstPositive(std::initializer_list<Json const*> values)
    {
        for (auto const* value : values) {
            if (!value)
                continue;
            if (value->is_number() && value->get<double>() > 0)
                return std::llround(value->get<double>());
            return std::nullopt;
        }
        return std::nullopt;
    }

    // A key whose value is null counts as absent.
    Json const* present(Json const& object, char const* key)
    {
        auto it = object.find(key);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }

    std::optional<qint64> positive(Json const* value)
    {
        if (value && value->is_number() && value->get<double>() > 0)
            return std::llround(value->get<double>());
        return std::nullopt;
    }

    std::optional<qint64> reportedWindow(Json const& entry)
    {
        Json const* first = nullptr;
        for (char const* key : { "context_length", "context_window", "max_context_length" }) {
            if ((first = present(entry, key)))
                break;
        }
        if (auto value = firstPositive({ first }))
            return value;
        if (auto const* limits = present(entry, "limits"); limits && limits->is_object()) {
            auto const total = positive(present(*limits, "max_total_tokens"));
            auto const prompt = positive(present(*limits, "max_prompt_tokens"));
            if (total || prompt)
                return std::max(total.value_or(0), prompt.value_or(0));
        }
        return std::nullopt;
    }

    std::optional<qint64> reportedMaxTokens(Json const& entry)
    {
        Json const* first = present(entry, "max_completion_tokens");
        if (!first) {
            if (auto const* top = present(entry, "top_provider"); top && top->is_object())
                first = present(*top, "max_completion_tokens");
        }
        if (!first)
            first = present(entry, "max_output_tokens");
        if (auto value = firstPositive({ first }))
            return value;
        if (auto const* limits = present(entry, "limits"); limits && limits->is_object())
            return positive(present(*limits, "max_completion_tokens"));
        return std::nullopt;
    }

} // namespace

ModelsResponse parseModelsResponse(QString const& body) { return modelsResponseOf(parseJsonStrict(QStringView(body))); }

ModelsResponse modelsResponseOf(Json const& root)
{
    ModelsResponse out;
    if (!root.is_object())
        return out;
    Json const* list = present(root, "data");
    if (!list || list->is_null())
        list = present(root, "models");
    if (!list || !list->is_array())
        return out;
    for (auto const& entry : *list) {
        if (!entry.is_object())
            continue;
        Json const* idValue = nullptr;
        for (char const* key : { "id", "alias", "name" }) {
            if (auto const* v = present(entry, key); v && !v->is_null()) {
                idValue = v;
                break;
            }
        }
        if (!idValue || !idValue->is_string() || idValue->get_ref<std::string const&>().empty())
            continue;
        QString const id = QString::fromStdString(idValue->get<std::string>());
        out.ids << id;
        if (auto window = reportedWindow(entry))
            out.contextWindows[id] = *window;
        if (auto limit = reportedMaxTokens(entry))
            out.outputLimits[id] = *limit;
    }
    std::sort(out.ids.begin(), out.ids.end());
    return out;
}

bool modelIdSuggestsVision(QString const& modelId)
{
    static QStringList const fragments { "gpt-4o", "gpt-4.1", "gpt-4-turbo", "gpt-5", "chatgpt-4o", "claude-3",
        "claude-4", "claude-sonnet", "claude-opus", "claude-haiku", "gemini-", "kimi", "moonshot", "k3", "k2-",
        "qwen-vl", "qwen2-vl", "qwen2.5-vl", "qvq", "pixtral", "mistral-small-3", "ministral", "llama-3.2-11b",
        "llama-3.2-90b", "llama-4", "llava", "moondream", "minicpm-v", "mini-cpm-v", "glm-4v", "glm-4.5v", "glm-4.6v",
        "glm-5v", "glm-5.3-flash", "internvl", "cogvlm", "phi-3.5-vision", "phi-4-multimodal", "grok-2-vision",
        "grok-4", "gemma-3-4b", "gemma-3-12b", "gemma-3-27b" };
    QString const id = modelId.toLower();
    if (id.isEmpty())
        return false;
    if (id.contains(QLatin1String("embedding")) || id.contains(QLatin1String("gemma-3-1b")))
        return false;
    if (id.contains(QLatin1String("vision")))
        return true;
    return std::any_of(fragments.begin(), fragments.end(), [&](QString const& f) { return id.contains(f); });
}

QStringList inputModalitiesFor(QString const& modelId)
{
    static QStringList const vision { "text", "image" };
    static QStringList const textOnly { "text" };
    return modelIdSuggestsVision(modelId) ? vision : textOnly;
}

} // namespace tessarin::agent_harness
