#pragma once

// The provider vocabulary: credential kinds and capabilities of a key entry, the presets the
// key dialog offers, the brands the interface shows a provider with, and the validation of
// what the user types into the key dialog. Constant data and pure functions only.
//
// Every look-up by provider key trims and lower-cases the key first.

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace tessarin::models {

// How a credential was obtained. All three go into the same slot and are sent the same way;
// only the texts around the field differ.
enum class ByokAuthMethod { apiKey, subscriptionKey, oauthToken };

struct ByokAuthMethods {
    static QString name(ByokAuthMethod method); // the member name, as stored
    static QString shortLabel(ByokAuthMethod method); // "Key", "Sub", "OAuth"
    // The member whose name matches the trimmed text ignoring case; apiKey otherwise.
    static ByokAuthMethod fromJson(std::optional<QString> const& text);
};

enum class ByokCapability { chat, image };

// An ordered set of capabilities: insertion order, each member once.
class ByokCapabilities {
public:
    ByokCapabilities() = default;
    ByokCapabilities(std::initializer_list<ByokCapability> members);

    void insert(ByokCapability capability);
    bool contains(ByokCapability capability) const;
    bool isEmpty() const { return m_members.empty(); }
    std::vector<ByokCapability> const& members() const { return m_members; }
    QStringList names() const;

    static QString name(ByokCapability capability);
    // The member whose name matches the trimmed text ignoring case, or none.
    static std::optional<ByokCapability> fromJson(QString const& text);

    bool operator==(ByokCapabilities const&) const = default;

private:
    std::vector<ByokCapability> m_members;
};

enum class AiProviderPreset {
    openai,
    anthropic,
    gemini,
    deepseek,
    xai,
    mistral,
    openRouter,
    ollama,
    moonshot,
    zai,
    groq,
    togetherAi,
    minimax,
    opencodeGo,
    opencodeZen,
    vercel,
    cerebras,
    fireworks,
    deepinfra,
    nebius,
    siliconflow,
    custom,
};

struct AiProviderPresetInfo {
    AiProviderPreset preset;
    QString label;
    QString defaultBaseUrl;
    QString defaultModel;
    QString providerKey;
    bool requiresApiKey;
};

struct AiProviderPresets {
    // Every preset in the order of the key dialog's list.
    static std::span<AiProviderPresetInfo const> all();
    static AiProviderPresetInfo const& info(AiProviderPreset preset);
    // The preset whose default base URL equals the trimmed URL exactly (custom skipped).
    static AiProviderPreset forBaseUrl(QString const& baseUrl);
    static bool requiresApiKeyFor(QString const& providerKey);
    static QString labelForKey(QString const& providerKey);
};

struct ProviderBrand {
    QString key;
    QString name;
    QChar glyph; // a Material icon font code point
    QColor color;
    std::optional<QColor> darkColor; // used on a dark theme instead of `color`
    std::optional<QColor> foreground; // content drawn on the brand colour
    std::optional<QString> iconAsset;
    std::optional<QString> apiKeyLabel;
    std::vector<ByokAuthMethod> allowedAuth;
    std::optional<QString> keyPageUrl;

    // Every brand in table order; the last row (custom) also answers unknown keys.
    static std::span<ProviderBrand const> all();
    static ProviderBrand const& brandForKey(QString const& providerKey);
    static std::vector<ByokAuthMethod> allowedAuthFor(QString const& providerKey);
    static QString keyLabelFor(QString const& providerKey, ByokAuthMethod method);
    static QString placeholderFor(QString const& providerKey, ByokAuthMethod method);
    static QString credentialHintFor(QString const& providerKey, ByokAuthMethod method);
    // An error text, or none when the value is acceptable.
    static std::optional<QString> validateCredential(
        QString const& providerKey, ByokAuthMethod method, QString const& value);
    static std::optional<QString> validateBaseUrl(QString const& value);
};

// The provider key as every look-up compares it.
QString normalizedProviderKey(QString const& providerKey);

} // namespace tessarin::models
