#include "app/core/storage/secrets/secret_keys.h"

#include "app/platform/prefs/preferences_store.h"
#include "app/platform/values/json.h"

namespace tessarin::storage {

namespace {

    // Preference texts are written by this application; the cap only keeps a damaged file from
    // making the migration parse megabytes.
    constexpr qsizetype maxPreferenceListBytes = 4 * 1024 * 1024;

    void appendUnique(QStringList& keys, QString const& key)
    {
        if (!keys.contains(key))
            keys << key;
    }

    QStringList textList(nlohmann::json const& object, char const* member)
    {
        QStringList out;
        auto it = object.find(member);
        if (it == object.end() || !it->is_array())
            return out;
        for (auto const& item : *it)
            if (item.is_string())
                out << QString::fromStdString(item.get<std::string>());
        return out;
    }

} // namespace

QString customToolSecretKey(QString const& toolId, QString const& name)
{
    return QStringLiteral("custom_tool_secret_") + toolId + QStringLiteral("__") + name;
}

nlohmann::json decodePreferenceList(std::optional<QString> const& text)
{
    if (!text || text->isEmpty())
        return nlohmann::json::array();
    auto decoded = values::parseJson(text->toUtf8(), { .maxBytes = maxPreferenceListBytes });
    if (!decoded || !decoded->is_array())
        return nlohmann::json::array();
    return nlohmann::json(*decoded);
}

QStringList knownSecretKeys(prefs::PreferencesStore const& preferences)
{
    QStringList keys { QStringLiteral("ai_openai_api_key") };
    for (auto provider : { "exa", "parallel", "tavily", "brave", "octen", "perplexity" })
        appendUnique(keys, QStringLiteral("ai_web_search_%1_key").arg(QLatin1String(provider)));

    for (auto const& entry : decodePreferenceList(preferences.getString(QStringLiteral("ai_byok_vault_v1")))) {
        if (!entry.is_object())
            continue;
        auto id = entry.find("id");
        if (id == entry.end() || !id->is_string())
            continue;
        QString trimmed = QString::fromStdString(id->get<std::string>()).trimmed();
        if (!trimmed.isEmpty())
            appendUnique(keys, SecretKeys::byok(trimmed));
    }

    // A custom tool is read as the custom-tool service reads it: an "mcp" or "http" kind and
    // an "id"; anything else is not a tool and has no secrets.
    for (auto const& tool : decodePreferenceList(preferences.getString(QStringLiteral("ai_custom_tools_v1")))) {
        if (!tool.is_object())
            continue;
        auto kind = tool.find("kind");
        auto id = tool.find("id");
        if (kind == tool.end() || !kind->is_string() || id == tool.end() || !id->is_string())
            continue;
        QString const toolId = QString::fromStdString(id->get<std::string>());
        std::string const k = kind->get<std::string>();
        QStringList names;
        if (k == "mcp")
            names = textList(tool, "envKeys") + textList(tool, "headerKeys");
        else if (k == "http")
            names = textList(tool, "headerKeys");
        else
            continue;
        for (auto const& name : names)
            appendUnique(keys, customToolSecretKey(toolId, name));
    }
    return keys;
}

} // namespace tessarin::storage
