#include "app/packages/agent_harness/skills/skill_manifest.h"

#include "app/packages/agent_harness/skills/frontmatter.h"

#include <QRegularExpression>

namespace tessarin::agent_harness {

namespace {

    char const* const knownKeys[] = { "name", "description", "license", "compatibility", "metadata", "allowed-tools",
        "when_to_use", "argument-hint", "arguments", "disable-model-invocation", "user-invocable", "disallowed-tools",
        "model", "effort", "context", "agent", "background", "hooks", "paths", "shell", "applyTo", "excludeAgent",
        "operative" };

    bool isKnown(std::string const& key)
    {
        for (char const* known : knownKeys)
            if (key == known)
                return true;
        return false;
    }

    Json const* find(Json const& map, char const* key)
    {
        auto const it = map.find(key);
        return it == map.end() ? nullptr : &*it;
    }

    std::optional<QString> textRule(Json const& map, char const* key)
    {
        Json const* value = find(map, key);
        if (!value || value->is_null())
            return std::nullopt;
        if (!value->is_string())
            return yamlTextForm(*value);
        QString const text = yamlTextForm(*value).trimmed();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }

    QStringList listRule(Json const& map, char const* key)
    {
        Json const* value = find(map, key);
        QStringList out;
        if (!value || value->is_null())
            return out;
        if (value->is_array()) {
            for (auto const& item : *value) {
                QString const text = yamlTextForm(item).trimmed();
                if (!text.isEmpty())
                    out << text;
            }
            return out;
        }
        static QRegularExpression const separators(QStringLiteral("[,\\s]+"));
        for (QString const& piece : yamlTextForm(*value).split(separators)) {
            QString const text = piece.trimmed();
            if (!text.isEmpty())
                out << text;
        }
        return out;
    }

    bool flagRule(Json const& map, char const* key, bool fallback)
    {
        Json const* value = find(map, key);
        if (!value || value->is_null())
            return fallback;
        if (value->is_boolean())
            return value->get<bool>();
        QString const text = yamlTextForm(*value).toLower().trimmed();
        if (text == u"true" || text == u"yes" || text == u"on" || text == u"1")
            return true;
        if (text == u"false" || text == u"no" || text == u"off" || text == u"0")
            return false;
        return fallback;
    }

    QString subject(QString const& skillKey, QString const& key)
    {
        QString const quotedKey = u'"' + key + u'"';
        if (skillKey.isEmpty())
            return quotedKey;
        return QStringLiteral("skill \"") + skillKey + QStringLiteral("\": ") + quotedKey;
    }

} // namespace

SkillManifest SkillManifest::fromFrontmatter(Json const& map, QString const& skillKey)
{
    SkillManifest m;
    m.description = textRule(map, "description");
    m.whenToUse = textRule(map, "when_to_use");
    m.argumentHint = textRule(map, "argument-hint");
    m.arguments = listRule(map, "arguments");
    m.disableModelInvocation = flagRule(map, "disable-model-invocation", false);
    m.userInvocable = flagRule(map, "user-invocable", true);
    m.allowedTools = listRule(map, "allowed-tools");
    m.disallowedTools = listRule(map, "disallowed-tools");
    m.model = textRule(map, "model");
    m.effort = textRule(map, "effort");
    if (Json const* context = find(map, "context"); context && !context->is_null())
        m.contextFork = (context->is_string() ? yamlTextForm(*context).trimmed() : yamlTextForm(*context)) == u"fork";
    m.agent = textRule(map, "agent");
    m.background = flagRule(map, "background", true);
    m.paths = listRule(map, "paths");
    m.shell = textRule(map, "shell");
    m.license = textRule(map, "license");
    m.compatibility = textRule(map, "compatibility");
    if (Json const* metadata = find(map, "metadata"); metadata && metadata->is_object())
        m.metadata = *metadata;
    m.applyTo = listRule(map, "applyTo");
    m.excludeAgent = textRule(map, "excludeAgent");

    if (map.is_object()) {
        for (auto const& [key, value] : map.items()) {
            if (!isKnown(key))
                m.warnings << subject(skillKey, QString::fromStdString(key))
                        + QStringLiteral(" unknown frontmatter key (ignored)");
        }
    }
    QStringList patterns;
    for (QString const& tool : m.allowedTools)
        if (tool.contains(u'('))
            patterns << tool;
    if (!patterns.isEmpty())
        m.warnings << subject(skillKey, QStringLiteral("allowed-tools"))
                + QStringLiteral(" pattern entries not supported yet: ") + patterns.join(QStringLiteral(", "))
                + QStringLiteral(" — only plain tool names are granted");
    if (Json const* hooks = find(map, "hooks"); hooks && !hooks->is_null())
        m.warnings << subject(skillKey, QStringLiteral("hooks"))
                + QStringLiteral(" hooks are not supported yet (ignored)");
    if (Json const* operative = find(map, "operative"); operative && !operative->is_null()) {
        Json const items = operative->is_array() ? *operative : Json::array({ *operative });
        for (auto const& item : items) {
            QString const line = yamlTextForm(item).trimmed();
            if (line.isEmpty())
                continue;
            if (line.size() <= maxOperativeLineChars) {
                m.operative << line;
                continue;
            }
            m.warnings << subject(skillKey, QStringLiteral("operative"))
                    + QStringLiteral(" line over the %1-char cap rejected (%2 chars) — an operative line nobody "
                                     "rereads is not operative")
                          .arg(maxOperativeLineChars)
                          .arg(line.size());
        }
    }
    return m;
}

std::optional<QString> SkillManifest::catalogDescription() const
{
    bool const hasDescription = description && !description->isEmpty();
    bool const hasWhen = whenToUse && !whenToUse->isEmpty();
    if (hasDescription && hasWhen)
        return *description + u' ' + *whenToUse;
    if (hasDescription)
        return description;
    if (hasWhen)
        return whenToUse;
    return std::nullopt;
}

std::optional<Skill> skillFromText(QString const& text, QString const& storedText, QString const& fallbackName)
{
    Frontmatter const parsed = parseFrontmatterTyped(text);
    auto const it = parsed.map.find("name");
    bool const hasName = it != parsed.map.end() && !it->is_null();
    QString const name = (hasName ? yamlTextForm(*it) : fallbackName).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return Skill { name, storedText };
}

QString skillDescription(SkillManifest const& manifest, QString const& body)
{
    QString const catalog = manifest.catalogDescription().value_or(QString()).trimmed();
    if (!catalog.isEmpty())
        return catalog;
    for (QStringView const line : QStringView(body).split(u'\n')) {
        QString const trimmed = line.trimmed().toString();
        if (trimmed.isEmpty())
            continue;
        return trimmed.size() > 240 ? trimmed.left(240) + QStringLiteral("…") : trimmed;
    }
    return QStringLiteral("No description provided.");
}

} // namespace tessarin::agent_harness
