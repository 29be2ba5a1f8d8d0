#include "app/features/agent/skills/skill.h"

#include "app/platform/errors/try.h"

namespace tessarin::agent::skills {

namespace {

    QString fromUtf8(std::string const& text) { return QString::fromStdString(text); }

    Json listToJson(QStringList const& list)
    {
        Json out = Json::array();
        for (auto const& item : list)
            out.push_back(item.toStdString());
        return out;
    }

    QString wrongType(char const* key, char const* wanted)
    {
        return QStringLiteral("\"%1\" must be %2").arg(QString::fromLatin1(key), QString::fromLatin1(wanted));
    }

    std::expected<QString, QString> requiredText(Json const& json, char const* key)
    {
        auto const found = json.find(key);
        if (found == json.end() || !found->is_string())
            return std::unexpected(wrongType(key, "a string"));
        return fromUtf8(found->get<std::string>());
    }

    std::expected<std::optional<QString>, QString> optionalText(Json const& json, char const* key)
    {
        auto const found = json.find(key);
        if (found == json.end())
            return std::nullopt;
        if (!found->is_string())
            return std::unexpected(wrongType(key, "a string"));
        return fromUtf8(found->get<std::string>());
    }

    // Absent or null reads as none; anything but an array of strings fails.
    std::expected<std::optional<QStringList>, QString> optionalList(Json const& json, char const* key)
    {
        auto const found = json.find(key);
        if (found == json.end() || found->is_null())
            return std::nullopt;
        if (!found->is_array())
            return std::unexpected(wrongType(key, "an array of strings"));
        QStringList out;
        for (auto const& item : *found) {
            if (!item.is_string())
                return std::unexpected(wrongType(key, "an array of strings"));
            out.append(fromUtf8(item.get<std::string>()));
        }
        return out;
    }

    std::expected<bool, QString> optionalFlag(Json const& json, char const* key, bool fallback)
    {
        auto const found = json.find(key);
        if (found == json.end())
            return fallback;
        if (!found->is_boolean())
            return std::unexpected(wrongType(key, "a boolean"));
        return found->get<bool>();
    }

} // namespace

Json Skill::toJson() const
{
    Json out = Json::object();
    out["id"] = id.toStdString();
    out["title"] = title.toStdString();
    out["description"] = description.toStdString();
    out["body"] = body.toStdString();
    out["allowedTools"] = listToJson(allowedTools);
    out["paths"] = listToJson(paths);
    out["contextFork"] = contextFork;
    out["enabledByDefault"] = enabledByDefault;
    return out;
}

std::expected<Skill, QString> Skill::fromJson(Json const& json)
{
    if (!json.is_object())
        return std::unexpected(QStringLiteral("a skill must be an object"));
    Skill skill;
    skill.id = TRY(requiredText(json, "id"));
    skill.title = TRY(requiredText(json, "title"));
    skill.description = TRY(requiredText(json, "description"));
    skill.body = TRY(requiredText(json, "body"));
    skill.allowedTools = TRY(optionalList(json, "allowedTools")).value_or(QStringList());
    skill.paths = TRY(optionalList(json, "paths")).value_or(QStringList());
    skill.contextFork = TRY(optionalFlag(json, "contextFork", false));
    skill.enabledByDefault = TRY(optionalFlag(json, "enabledByDefault", true));
    skill.isBuiltIn = false;
    return skill;
}

Json SkillOverride::toJson() const
{
    Json out = Json::object();
    if (title)
        out["title"] = title->toStdString();
    if (description)
        out["description"] = description->toStdString();
    if (body)
        out["body"] = body->toStdString();
    if (allowedTools)
        out["allowedTools"] = listToJson(*allowedTools);
    return out;
}

std::expected<SkillOverride, QString> SkillOverride::fromJson(Json const& json)
{
    if (!json.is_object())
        return std::unexpected(QStringLiteral("an override must be an object"));
    SkillOverride edit;
    edit.title = TRY(optionalText(json, "title"));
    edit.description = TRY(optionalText(json, "description"));
    edit.body = TRY(optionalText(json, "body"));
    edit.allowedTools = TRY(optionalList(json, "allowedTools"));
    return edit;
}

SkillOverride SkillOverride::copyWith(
    std::optional<QString> body, std::optional<QString> description, std::optional<QString> title) const
{
    return { std::move(title), std::move(description), std::move(body), allowedTools };
}

} // namespace tessarin::agent::skills
