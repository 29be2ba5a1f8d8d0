#include "app/features/models/byok_entry.h"

#include "app/features/models/catalog_service.h"

namespace tessarin::models {

using values::Json;

namespace {

    enum class Read { Absent, Text, WrongKind };

    // A member that is missing or null is absent; any other kind than a text is wrong.
    Read readText(Json const& object, char const* key, QString& out)
    {
        auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return Read::Absent;
        if (!it->is_string())
            return Read::WrongKind;
        out = values::stringOf(*it);
        return Read::Text;
    }

} // namespace

QString ByokKeyEntry::providerKey() const
{
    auto const key = normalizedProviderKey(provider);
    return key.isEmpty() ? ModelCatalogService::providerKeyForBaseUrl(baseUrl) : key;
}

bool ByokKeyEntry::requiresApiKey() const { return AiProviderPresets::requiresApiKeyFor(providerKey()); }

Json ByokKeyEntry::toJson() const
{
    Json capabilityNames = Json::array();
    for (auto const& name : capabilities.names())
        capabilityNames.push_back(values::jsonString(name));
    return Json {
        { "id", values::jsonString(id) },
        { "label", values::jsonString(label) },
        { "baseUrl", values::jsonString(baseUrl) },
        { "model", values::jsonString(model) },
        { "keyPreview", keyPreview ? values::jsonString(*keyPreview) : Json(nullptr) },
        { "provider", values::jsonString(provider) },
        { "authMethod", values::jsonString(ByokAuthMethods::name(authMethod)) },
        { "capabilities", capabilityNames },
    };
}

std::optional<ByokKeyEntry> ByokKeyEntry::fromJson(Json const& object)
{
    if (!object.is_object())
        return std::nullopt;
    ByokKeyEntry entry;
    if (readText(object, "id", entry.id) != Read::Text)
        return std::nullopt;
    QString text;
    if (auto r = readText(object, "label", text); r == Read::WrongKind)
        return std::nullopt;
    else
        entry.label = r == Read::Text ? text : QStringLiteral("Key");
    text.clear();
    if (readText(object, "baseUrl", entry.baseUrl) == Read::WrongKind
        || readText(object, "model", entry.model) == Read::WrongKind)
        return std::nullopt;
    if (auto r = readText(object, "keyPreview", text); r == Read::WrongKind)
        return std::nullopt;
    else if (r == Read::Text)
        entry.keyPreview = text;
    text.clear();
    if (readText(object, "provider", text) == Read::WrongKind)
        return std::nullopt;
    entry.provider = text.trimmed();
    if (entry.provider.isEmpty())
        entry.provider = ModelCatalogService::providerKeyForBaseUrl(entry.baseUrl);
    text.clear();
    auto const auth = readText(object, "authMethod", text);
    if (auth == Read::WrongKind)
        return std::nullopt;
    entry.authMethod = ByokAuthMethods::fromJson(auth == Read::Text ? std::optional(text) : std::nullopt);

    ByokCapabilities capabilities;
    if (auto it = object.find("capabilities"); it != object.end() && it->is_array()) {
        for (auto const& element : *it) {
            if (!element.is_string())
                continue;
            if (auto capability = ByokCapabilities::fromJson(values::stringOf(element)))
                capabilities.insert(*capability);
        }
    }
    entry.capabilities = capabilities.isEmpty() ? ByokCapabilities { ByokCapability::chat } : capabilities;
    // Whether a secret is stored is only known after asking the secret store.
    entry.hasKey = true;
    return entry;
}

ByokKeyEntry const* ByokVaultConfig::entryById(QString const& id) const
{
    for (auto const& entry : entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

ByokKeyEntry const* ByokVaultConfig::activeEntry() const { return activeId ? entryById(*activeId) : nullptr; }

bool ByokVaultConfig::hasActiveKey() const
{
    auto const* entry = activeEntry();
    return entry && entry->isUsable();
}

std::vector<ByokKeyEntry> parseStoredByokEntries(std::optional<QString> const& text)
{
    if (!text || text->isEmpty())
        return {};
    auto const decoded = values::parseJson(text->toUtf8());
    if (!decoded || !decoded->is_array())
        return {};
    std::vector<ByokKeyEntry> entries;
    for (auto const& element : *decoded) {
        if (!element.is_object())
            continue;
        auto entry = ByokKeyEntry::fromJson(element);
        // One unreadable entry makes the whole stored list untrustworthy.
        if (!entry)
            return {};
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<QString> byokKeyPreview(std::optional<QString> const& secret)
{
    if (!secret || secret->isEmpty())
        return std::nullopt;
    if (secret->size() <= 8)
        return QString(4, QChar(0x2022));
    return secret->left(3) + QChar(0x2026) + secret->right(4);
}

} // namespace tessarin::models
