#include "app/features/models/model_variants.h"

#include "app/features/models/provider_hosts.h"

#include <QRegularExpression>

namespace tessarin::models {

using values::Json;

namespace {

    enum class Family { claude, deepseek, glm, kimi, minimax, gemini, openAi, other };

    // The patterns keep ECMAScript meaning: \d and \w match ASCII only (no Unicode option).
    bool matches(char const* pattern, QString const& id)
    {
        return QRegularExpression(QString::fromLatin1(pattern)).match(id).hasMatch();
    }

    bool containsAny(QString const& id, std::initializer_list<char const*> fragments)
    {
        for (char const* fragment : fragments)
            if (id.contains(QLatin1String(fragment)))
                return true;
        return false;
    }

    bool claudeThinking(QString const& id)
    {
        static QRegularExpression const pattern(QStringLiteral("claude(?:-[a-z]+)?-(\\d+)(?:[.-](\\d+))?"));
        auto const match = pattern.match(id);
        if (!match.hasMatch())
            return false;
        int const major = match.captured(1).toInt();
        int const minor = match.captured(2).toInt();
        return major > 3 || (major == 3 && minor >= 7);
    }

    bool deepseekThinking(QString const& id)
    {
        return !id.contains(u"deepseek-chat") && matches("deepseek[-_/]?(v4|reasoner|r1|flash)", id);
    }

    bool glmThinking(QString const& id) { return matches("glm[-_.]?5", id); }

    bool kimiThinking(QString const& id)
    {
        if (containsAny(id, { "k2-thinking", "k2.7-code", "k2-7-code" }))
            return false;
        return containsAny(id, { "kimi-k3", "k2.6", "k2-6", "k2.7" });
    }

    bool geminiThinking(QString const& id) { return containsAny(id, { "gemini-2.5", "gemini-3", "gemini-4" }); }

    bool openAiReasoning(QString const& id) { return matches("(^|/)(gpt-[5-9]|o[1-9](?:-|$)|codex)", id); }

    Family familyOf(QString const& id)
    {
        if (id.contains(u"claude"))
            return Family::claude;
        if (id.contains(u"deepseek"))
            return Family::deepseek;
        if (containsAny(id, { "glm", "zai" }))
            return Family::glm;
        if (containsAny(id, { "kimi", "moonshot" }))
            return Family::kimi;
        if (id.contains(u"minimax"))
            return Family::minimax;
        if (id.contains(u"gemini"))
            return Family::gemini;
        if (openAiReasoning(id))
            return Family::openAi;
        return Family::other;
    }

    QStringList effortsFor(QString const& id, std::optional<ModelReasoningSupport> const& support)
    {
        if (!support) {
            if (claudeThinking(id))
                return { "low", "medium", "high", "max" };
            if (deepseekThinking(id) || glmThinking(id) || kimiThinking(id))
                return { "low", "high", "max" };
            if (geminiThinking(id) || openAiReasoning(id))
                return { "low", "medium", "high" };
            return {};
        }
        if (!support->efforts.isEmpty())
            return support->efforts;
        if (!support->budgetMin && !support->budgetMax)
            return {};
        return { "high", "max" };
    }

    Json thinkingBody(Json type) { return Json { { "thinking", std::move(type) } }; }

    Json bodyFor(Family family, QString const& effort)
    {
        bool const off = effort == u"none";
        if (family == Family::deepseek)
            return thinkingBody(Json { { "type", off ? "disabled" : "enabled" } });
        if (family == Family::glm)
            return off ? thinkingBody(Json { { "type", "disabled" } })
                       : thinkingBody(Json { { "type", "enabled" }, { "clear_thinking", false } });
        return Json::object();
    }

    ModelVariant variantFor(ModelVariantWire wire, Family family, QString const& effort)
    {
        ModelVariant variant;
        variant.id = effort;
        switch (wire) {
        case ModelVariantWire::openAi:
            if (effort != u"none")
                variant.reasoningEffort = effort;
            variant.extraBody = bodyFor(family, effort);
            break;
        case ModelVariantWire::openRouter:
            variant.reasoningEffort = effort;
            break;
        case ModelVariantWire::anthropic:
            variant.reasoningEffort = effort;
            variant.thinking = !(effort == u"none" || effort == u"minimal");
            break;
        }
        return variant;
    }

    QString normalized(QString const& text) { return text.trimmed().toLower(); }

} // namespace

QString ModelVariant::label() const
{
    if (id == u"xhigh")
        return QStringLiteral("Extra high");
    if (id == u"none")
        return QStringLiteral("Off");
    if (id == u"thinking")
        return QStringLiteral("Thinking");
    if (id.isEmpty())
        return QString();
    return id.left(1).toUpper() + id.mid(1);
}

QString modelVariantWireName(ModelVariantWire wire)
{
    switch (wire) {
    case ModelVariantWire::openAi:
        return QStringLiteral("openAi");
    case ModelVariantWire::openRouter:
        return QStringLiteral("openRouter");
    case ModelVariantWire::anthropic:
        return QStringLiteral("anthropic");
    }
    return QString();
}

ModelVariantWire ModelVariants::wireFor(QString const& providerKey, QString const& baseUrl)
{
    auto const key = normalized(providerKey);
    auto const url = normalized(baseUrl);
    if (key == u"openrouter" || url.contains(QLatin1String(hosts::openrouter)))
        return ModelVariantWire::openRouter;
    if (key == u"anthropic" || key == u"minimax" || url.contains(QLatin1String(hosts::anthropic)))
        return ModelVariantWire::anthropic;
    if (url.contains(QLatin1String(hosts::minimax)) || url.contains(u"/anthropic"))
        return ModelVariantWire::anthropic;
    return ModelVariantWire::openAi;
}

std::vector<ModelVariant> ModelVariants::forModel(QString const& baseUrl, QString const& modelId,
    QString const& providerKey, std::optional<ModelReasoningSupport> const& support)
{
    auto const id = normalized(modelId);
    if (support && !support->supported)
        return {};
    auto const efforts = effortsFor(id, support);
    bool const toggle = support ? support->toggle : id.contains(u"minimax-m3");
    if (efforts.isEmpty() && !toggle)
        return {};
    auto const wire = wireFor(providerKey, baseUrl);
    auto const family = familyOf(id);
    if (efforts.isEmpty()) {
        ModelVariant off;
        off.id = QStringLiteral("none");
        off.thinking = false;
        ModelVariant on;
        on.id = QStringLiteral("thinking");
        on.thinking = true;
        if (wire == ModelVariantWire::openAi)
            on.extraBody = thinkingBody(Json { { "type", "enabled" } });
        return { off, on };
    }
    std::vector<ModelVariant> out;
    for (auto const& effort : efforts)
        out.push_back(variantFor(wire, family, normalized(effort)));
    return out;
}

std::optional<ModelVariant> ModelVariants::select(
    std::vector<ModelVariant> const& variants, std::optional<QString> const& storedId)
{
    auto const wanted = normalized(storedId.value_or(QString()));
    if (wanted.isEmpty() || wanted == u"default")
        return std::nullopt;
    for (auto const& variant : variants)
        if (variant.id == wanted)
            return variant;
    return std::nullopt;
}

std::optional<QString> preferredDisableEffort(ModelReasoningSupport const& support)
{
    if (!support.supported || support.mandatory)
        return std::nullopt;
    if (support.efforts.isEmpty())
        return QStringLiteral("none");
    for (char const* effort : { "none", "minimal", "low" })
        if (support.efforts.contains(QLatin1String(effort)))
            return QString::fromLatin1(effort);
    return std::nullopt;
}

std::optional<ModelVariant> ModelVariants::minimalForTitle(std::vector<ModelVariant> const& variants,
    std::optional<ModelVariant> const& current, std::optional<ModelReasoningSupport> const& support)
{
    if (variants.empty())
        return std::nullopt;
    if (support && support->mandatory)
        return std::nullopt;
    if (support) {
        if (auto const disable = preferredDisableEffort(*support)) {
            for (auto const& variant : variants)
                if (variant.id == *disable)
                    return variant;
        }
    }
    std::optional<std::size_t> position;
    if (current) {
        for (std::size_t i = 0; i < variants.size(); ++i) {
            if (variants[i].id == current->id) {
                position = i;
                break;
            }
        }
    }
    if (!position)
        return std::nullopt;
    for (char const* cheap : { "none", "minimal", "low" })
        for (std::size_t i = 0; i < *position; ++i)
            if (variants[i].id == QLatin1String(cheap))
                return variants[i];
    return std::nullopt;
}

} // namespace tessarin::models
