#include "app/features/models/provider_presets.h"

#include "app/features/models/provider_hosts.h"

#include <QUrl>

#include <array>

namespace tessarin::models {

namespace {

    QString https(char const* host, char const* path)
    {
        return QStringLiteral("https://") + QLatin1String(host) + QLatin1String(path);
    }

    std::array<AiProviderPresetInfo, 22> const& presetTable()
    {
        using P = AiProviderPreset;
        static std::array<AiProviderPresetInfo, 22> const table { {
            { P::openai, "OpenAI", https(hosts::openai, "/v1"), "gpt-6-luna", "openai", true },
            { P::anthropic, "Anthropic", https(hosts::anthropic, ""), "claude-haiku-5-5", "anthropic", true },
            { P::gemini, "Gemini", https(hosts::gemini, "/v1beta/openai"), "gemini-3.5-flash-lite", "gemini", true },
            { P::deepseek, "DeepSeek", https(hosts::deepseek, "/v1"), "deepseek-flash", "deepseek", true },
            { P::xai, "xAI", https(hosts::xai, "/v1"), "grok-4.7", "xai", true },
            { P::mistral, "Mistral AI", https(hosts::mistral, "/v1"), "mistral-small-latest", "mistral", true },
            { P::openRouter, "OpenRouter", https(hosts::openrouter, "/api/v1"), "openai/gpt-5.4-nano", "openrouter",
                true },
            { P::ollama, "Ollama", QStringLiteral("http://localhost:11434/v1"), "llama3.2", "ollama", false },
            { P::moonshot, "Moonshot AI", https(hosts::moonshot, "/v1"), "kimi-k3", "moonshotai", true },
            { P::zai, "Z.AI", https(hosts::zai, "/api/paas/v4"), "glm-5.3-flash", "zai", true },
            { P::groq, "Groq", https(hosts::groq, "/openai/v1"), "openai/gpt-oss-20b", "groq", true },
            { P::togetherAi, "Together AI", https(hosts::together, "/v1"), "deepseek-ai/DeepSeek-V4.1-Flash",
                "together", true },
            { P::minimax, "MiniMax", https(hosts::minimax, "/anthropic"), "MiniMax-M3.1-Flash", "minimax", true },
            { P::opencodeGo, "OpenCode Go", https(hosts::opencode, "/zen/go/v1"), "glm-5.3-flash", "opencode-go",
                true },
            { P::opencodeZen, "OpenCode Zen", https(hosts::opencode, "/zen/v1"), "glm-5.3-flash", "opencode", true },
            { P::vercel, "Vercel AI Gateway", https(hosts::vercel, "/v1"), "openai/gpt-5.4-nano", "vercel-ai-gateway",
                true },
            { P::cerebras, "Cerebras", https(hosts::cerebras, "/v1"), "gpt-oss-120b", "cerebras", true },
            { P::fireworks, "Fireworks AI", https(hosts::fireworks, "/inference/v1"),
                "accounts/fireworks/models/deepseek-v4p1-flash", "fireworks", true },
            { P::deepinfra, "DeepInfra", https(hosts::deepinfra, "/v1/openai"), "deepseek-ai/DeepSeek-V4.1-Flash",
                "deepinfra", true },
            { P::nebius, "Nebius", https(hosts::nebius, "/v1"), "deepseek-ai/DeepSeek-V4.1-Flash-1017", "nebius",
                true },
            { P::siliconflow, "SiliconFlow", https(hosts::siliconflow, "/v1"), "deepseek-ai/DeepSeek-V4-Flash",
                "siliconflow", true },
            { P::custom, "Custom", QString(), QString(), "custom", true },
        } };
        return table;
    }

    QColor rgb(unsigned value) { return QColor::fromRgb(QRgb(value)); }

    std::vector<ProviderBrand> const& brandTable()
    {
        using A = ByokAuthMethod;
        std::vector<A> const keySub { A::apiKey, A::subscriptionKey };
        std::vector<A> const all { A::apiKey, A::subscriptionKey, A::oauthToken };
        auto asset = [](char const* file) { return QStringLiteral("assets/icons/providers/") + QLatin1String(file); };
        auto page = [](char const* url) { return std::optional<QString>(QString::fromLatin1(url)); };
        // Glyphs are Material icon font code points; colours are the providers' own.
        static std::vector<ProviderBrand> const table {
            { "openai", "OpenAI", QChar(0xea4a), rgb(0x10a37f), std::nullopt, std::nullopt, asset("openai.svg"),
                std::nullopt, keySub, page("https://platform.openai.com/api-keys") },
            { "anthropic", "Anthropic", QChar(0xe65f), rgb(0xd97757), std::nullopt, std::nullopt,
                asset("anthropic.svg"), std::nullopt, keySub, page("https://console.anthropic.com/settings/keys") },
            { "gemini", "Gemini", QChar(0xe65f), rgb(0x4285f4), rgb(0x8ab4f8), std::nullopt, asset("gemini.svg"),
                std::nullopt, keySub, page("https://aistudio.google.com/app/apikey") },
            { "deepseek", "DeepSeek", QChar(0xe8b6), rgb(0x4d6bfe), std::nullopt, std::nullopt, asset("deepseek.svg"),
                std::nullopt, keySub, page("https://platform.deepseek.com/api_keys") },
            { "xai", "xAI", QChar(0xe5cd), rgb(0x111111), rgb(0xe5e5e5), rgb(0xffffff), asset("xai.svg"), std::nullopt,
                keySub, page("https://console.x.ai") },
            { "mistral", "Mistral AI", QChar(0xe3a5), rgb(0xfa520f), std::nullopt, std::nullopt, asset("mistral.svg"),
                std::nullopt, keySub, page("https://console.mistral.ai/api-keys") },
            { "openrouter", "OpenRouter", QChar(0xe9f4), rgb(0x6467f2), std::nullopt, std::nullopt,
                asset("openrouter.svg"), std::nullopt, all, page("https://openrouter.ai/keys") },
            { "ollama", "Ollama", QChar(0xe30a), rgb(0x1f1f1f), rgb(0xdddddd), rgb(0xffffff), asset("ollama.svg"),
                QStringLiteral("Ollama key (optional)"), { A::apiKey }, std::nullopt },
            { "moonshotai", "Moonshot AI", QChar(0xef44), rgb(0x16191e), rgb(0xd6d9de), rgb(0xffffff),
                asset("moonshot.svg"), std::nullopt, keySub, page("https://platform.moonshot.ai/console/api-keys") },
            { "zai", "Z.AI", QChar(0xe9a8), rgb(0x2d2d2d), rgb(0xd9d9d9), rgb(0xffffff), asset("zai.svg"), std::nullopt,
                keySub, page("https://z.ai/manage-apikey/apikey-list") },
            { "groq", "Groq", QChar(0xea0b), rgb(0xf55036), std::nullopt, std::nullopt, asset("groq.svg"), std::nullopt,
                keySub, page("https://console.groq.com/keys") },
            { "together", "Together AI", QChar(0xe7ef), rgb(0x0f6fff), std::nullopt, std::nullopt,
                asset("together.svg"), std::nullopt, keySub, page("https://api.together.ai/settings/api-keys") },
            { "minimax", "MiniMax", QChar(0xe1b8), rgb(0xe2167e), std::nullopt, std::nullopt, asset("minimax.svg"),
                std::nullopt, all,
                page("https://www.minimax.io/platform/user-center/basic-information/interface-key") },
            { "opencode-go", "OpenCode Go", QChar(0xe86f), rgb(0x211e1e), rgb(0xe0dcdc), std::nullopt,
                asset("opencode-go.svg"), std::nullopt, all, page("https://opencode.ai/auth") },
            { "opencode", "OpenCode Zen", QChar(0xe86f), rgb(0x211e1e), rgb(0xe0dcdc), std::nullopt,
                asset("opencode.svg"), std::nullopt, all, page("https://opencode.ai/auth") },
            { "vercel-ai-gateway", "Vercel AI Gateway", QChar(0xe5c7), rgb(0x000000), rgb(0xededed), rgb(0xffffff),
                asset("vercel.svg"), std::nullopt, keySub, page("https://vercel.com/dashboard/ai-gateway/api-keys") },
            { "cerebras", "Cerebras", QChar(0xe322), rgb(0xf15a29), std::nullopt, std::nullopt, asset("cerebras.svg"),
                std::nullopt, keySub, page("https://cloud.cerebras.ai/platform") },
            { "fireworks", "Fireworks AI", QChar(0xea65), rgb(0x6720ff), std::nullopt, rgb(0xffffff),
                asset("fireworks.svg"), std::nullopt, keySub, page("https://fireworks.ai/account/api-keys") },
            { "deepinfra", "DeepInfra", QChar(0xe1db), rgb(0x2d3a4a), rgb(0xc5d0dd), rgb(0xffffff),
                asset("deepinfra.svg"), std::nullopt, keySub, page("https://deepinfra.com/dash/api_keys") },
            { "nebius", "Nebius", QChar(0xe2bd), rgb(0x052b42), rgb(0xd5f96b), rgb(0xd5f96b), asset("nebius.svg"),
                std::nullopt, keySub, page("https://tokenfactory.nebius.com") },
            { "siliconflow", "SiliconFlow", QChar(0xe1ae), rgb(0x6e29f6), std::nullopt, rgb(0xffffff),
                asset("siliconflow.svg"), std::nullopt, keySub, page("https://cloud.siliconflow.com/account/ak") },
            { "custom", "Custom", QChar(0xe875), rgb(0x6b7280), rgb(0x9ca3af), std::nullopt, std::nullopt,
                QStringLiteral("Endpoint API key"), keySub, std::nullopt },
        };
        return table;
    }

    bool sameText(QString const& a, QString const& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    // The metadata services of cloud machines: a base URL pointing there would hand the key to
    // whatever answers inside the machine's network.
    bool isCloudMetadataHost(QString const& host)
    {
        return host == u"169.254.169.254" || host == u"metadata.google.internal" || host == u"metadata.goog";
    }

} // namespace

QString normalizedProviderKey(QString const& providerKey) { return providerKey.trimmed().toLower(); }

QString ByokAuthMethods::name(ByokAuthMethod method)
{
    switch (method) {
    case ByokAuthMethod::apiKey:
        return QStringLiteral("apiKey");
    case ByokAuthMethod::subscriptionKey:
        return QStringLiteral("subscriptionKey");
    case ByokAuthMethod::oauthToken:
        return QStringLiteral("oauthToken");
    }
    return QStringLiteral("apiKey");
}

QString ByokAuthMethods::shortLabel(ByokAuthMethod method)
{
    switch (method) {
    case ByokAuthMethod::apiKey:
        return QStringLiteral("Key");
    case ByokAuthMethod::subscriptionKey:
        return QStringLiteral("Sub");
    case ByokAuthMethod::oauthToken:
        return QStringLiteral("OAuth");
    }
    return QStringLiteral("Key");
}

ByokAuthMethod ByokAuthMethods::fromJson(std::optional<QString> const& text)
{
    if (!text)
        return ByokAuthMethod::apiKey;
    auto const wanted = text->trimmed();
    for (auto method : { ByokAuthMethod::apiKey, ByokAuthMethod::subscriptionKey, ByokAuthMethod::oauthToken })
        if (sameText(wanted, name(method)))
            return method;
    return ByokAuthMethod::apiKey;
}

ByokCapabilities::ByokCapabilities(std::initializer_list<ByokCapability> members)
{
    for (auto member : members)
        insert(member);
}

void ByokCapabilities::insert(ByokCapability capability)
{
    if (!contains(capability))
        m_members.push_back(capability);
}

bool ByokCapabilities::contains(ByokCapability capability) const
{
    return std::find(m_members.begin(), m_members.end(), capability) != m_members.end();
}

QStringList ByokCapabilities::names() const
{
    QStringList out;
    for (auto member : m_members)
        out << name(member);
    return out;
}

QString ByokCapabilities::name(ByokCapability capability)
{
    return capability == ByokCapability::chat ? QStringLiteral("chat") : QStringLiteral("image");
}

std::optional<ByokCapability> ByokCapabilities::fromJson(QString const& text)
{
    auto const wanted = text.trimmed();
    for (auto capability : { ByokCapability::chat, ByokCapability::image })
        if (sameText(wanted, name(capability)))
            return capability;
    return std::nullopt;
}

std::span<AiProviderPresetInfo const> AiProviderPresets::all() { return presetTable(); }

AiProviderPresetInfo const& AiProviderPresets::info(AiProviderPreset preset)
{
    return presetTable()[static_cast<std::size_t>(preset)];
}

AiProviderPreset AiProviderPresets::forBaseUrl(QString const& baseUrl)
{
    auto const wanted = baseUrl.trimmed();
    for (auto const& row : presetTable())
        if (row.preset != AiProviderPreset::custom && row.defaultBaseUrl == wanted)
            return row.preset;
    return AiProviderPreset::custom;
}

bool AiProviderPresets::requiresApiKeyFor(QString const& providerKey)
{
    auto const key = normalizedProviderKey(providerKey);
    for (auto const& row : presetTable())
        if (row.providerKey == key)
            return row.requiresApiKey;
    return true;
}

QString AiProviderPresets::labelForKey(QString const& providerKey)
{
    auto const key = normalizedProviderKey(providerKey);
    for (auto const& row : presetTable())
        if (row.providerKey == key)
            return row.label;
    return QStringLiteral("Custom");
}

std::span<ProviderBrand const> ProviderBrand::all() { return brandTable(); }

ProviderBrand const& ProviderBrand::brandForKey(QString const& providerKey)
{
    auto const key = normalizedProviderKey(providerKey);
    auto const& table = brandTable();
    for (auto const& row : table)
        if (row.key == key)
            return row;
    return table.back();
}

std::vector<ByokAuthMethod> ProviderBrand::allowedAuthFor(QString const& providerKey)
{
    return brandForKey(providerKey).allowedAuth;
}

QString ProviderBrand::keyLabelFor(QString const& providerKey, ByokAuthMethod method)
{
    switch (method) {
    case ByokAuthMethod::apiKey:
        return brandForKey(providerKey).apiKeyLabel.value_or(QStringLiteral("API key"));
    case ByokAuthMethod::subscriptionKey:
        return QStringLiteral("Subscription key");
    case ByokAuthMethod::oauthToken:
        return QStringLiteral("OAuth token");
    }
    return QStringLiteral("API key");
}

QString ProviderBrand::placeholderFor(QString const& providerKey, ByokAuthMethod method)
{
    switch (method) {
    case ByokAuthMethod::oauthToken:
        return QStringLiteral("Paste token from %1 login").arg(brandForKey(providerKey).name);
    case ByokAuthMethod::subscriptionKey:
        return QStringLiteral("sk-… / sk-cp-…");
    case ByokAuthMethod::apiKey:
        return QStringLiteral("sk-…");
    }
    return QString();
}

QString ProviderBrand::credentialHintFor(QString const& providerKey, ByokAuthMethod method)
{
    auto const& name = brandForKey(providerKey).name;
    switch (method) {
    case ByokAuthMethod::oauthToken:
        return QStringLiteral("OAuth token: log in with %1 in the browser, then paste the token here. Same slot as an "
                              "API key.")
            .arg(name);
    case ByokAuthMethod::subscriptionKey:
        return QStringLiteral("Subscription key, for example an OpenCode Go or MiniMax M-Plan key. Same slot as an "
                              "API key; usage bills your subscription.");
    case ByokAuthMethod::apiKey:
        return QStringLiteral("API key: pay-as-you-go key from the %1 dashboard.").arg(name);
    }
    return QString();
}

std::optional<QString> ProviderBrand::validateCredential(
    QString const& providerKey, ByokAuthMethod method, QString const& value)
{
    auto const text = value.trimmed();
    if (text.isEmpty()) {
        if (!AiProviderPresets::requiresApiKeyFor(providerKey))
            return std::nullopt;
        return QStringLiteral("Enter a ") + keyLabelFor(providerKey, method).toLower();
    }
    if (method != ByokAuthMethod::apiKey && text.startsWith(u'{') && text.contains(u"private_key"))
        return QStringLiteral("That looks like a service-account file. This slot takes the token or key string, not "
                              "the JSON file.");
    if (text.size() < 4)
        return QStringLiteral("That value looks too short");
    if (text.contains(u' ') || text.contains(u'\n'))
        return QStringLiteral("The credential must not contain spaces or newlines");
    return std::nullopt;
}

std::optional<QString> ProviderBrand::validateBaseUrl(QString const& value)
{
    auto const text = value.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Enter a base URL");
    // Tolerant parsing, as spaces get their own message below.
    QUrl const url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.authority().isEmpty())
        return QStringLiteral("Enter a valid URL, e.g. ")
            + AiProviderPresets::info(AiProviderPreset::openai).defaultBaseUrl;
    auto const host = url.host().toLower();
    if (host.isEmpty())
        return QStringLiteral("Enter a valid URL host");
    bool const local = host == u"localhost" || host == u"127.0.0.1" || host == u"::1" || host.endsWith(u".local");
    auto const scheme = url.scheme().toLower();
    if (!(scheme == u"https" || (scheme == u"http" && local)))
        return QStringLiteral("Base URL must use https (http is only allowed for localhost)");
    if (isCloudMetadataHost(host))
        return QStringLiteral("That address is a cloud metadata endpoint. Use your public provider URL.");
    if (text.contains(u' '))
        return QStringLiteral("Base URL must not contain spaces");
    return std::nullopt;
}

} // namespace tessarin::models
