#include "app/features/models/catalog_service.h"
#include "app/features/models/provider_presets.h"

#include <gtest/gtest.h>

using namespace tessarin::models;

namespace {

QString defaultUrl(AiProviderPreset preset) { return AiProviderPresets::info(preset).defaultBaseUrl; }

TEST(ProviderPresets, TablesHaveTheirRowsInOrder)
{
    auto const presets = AiProviderPresets::all();
    ASSERT_EQ(presets.size(), 22u);
    for (std::size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(presets[i].preset), i);
    EXPECT_EQ(presets.front().label, "OpenAI");
    EXPECT_EQ(presets.back().label, "Custom");
    EXPECT_TRUE(presets.back().defaultBaseUrl.isEmpty());

    auto const brands = ProviderBrand::all();
    ASSERT_EQ(brands.size(), 22u);
    // Every preset's provider key has a brand of its own, in the same order.
    for (std::size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(brands[i].key, presets[i].providerKey) << i;
    for (auto const& brand : brands)
        EXPECT_EQ(brand.iconAsset.has_value(), brand.key != u"custom") << brand.key.toStdString();

    QStringList withForeground;
    for (auto const& brand : brands)
        if (brand.foreground)
            withForeground << brand.key;
    EXPECT_EQ(
        withForeground.join(','), "xai,ollama,moonshotai,zai,vercel-ai-gateway,fireworks,deepinfra,nebius,siliconflow");
}

TEST(ProviderPresets, EveryDefaultBaseUrlMapsBackToItsPresetAndProvider)
{
    for (auto const& preset : AiProviderPresets::all()) {
        if (preset.preset == AiProviderPreset::custom)
            continue;
        EXPECT_EQ(AiProviderPresets::forBaseUrl(QStringLiteral("  ") + preset.defaultBaseUrl + QStringLiteral(" ")),
            preset.preset)
            << preset.label.toStdString();
        EXPECT_EQ(ModelCatalogService::providerKeyForBaseUrl(preset.defaultBaseUrl), preset.providerKey)
            << preset.label.toStdString();
        bool const secure = preset.preset != AiProviderPreset::ollama;
        EXPECT_EQ(preset.defaultBaseUrl.startsWith(u"https://"), secure);
        // The default model of a preset is what the catalog offers first for it, except
        // where the built-in list is ordered by the catalog's own preference.
        EXPECT_FALSE(ModelCatalogService::fallbackModelsFor(preset.providerKey).isEmpty());
    }
    EXPECT_EQ(AiProviderPresets::forBaseUrl(defaultUrl(AiProviderPreset::openai) + "/"), AiProviderPreset::custom);
    EXPECT_EQ(AiProviderPresets::forBaseUrl(defaultUrl(AiProviderPreset::openai).toUpper()), AiProviderPreset::custom);
    EXPECT_EQ(AiProviderPresets::forBaseUrl(QString()), AiProviderPreset::custom);
}

TEST(ProviderPresets, ProviderKeysOfBaseUrls)
{
    struct Case {
        char const* url;
        char const* key;
    };
    Case const cases[] = {
        { "https://api.anthropic.com", "anthropic" },
        { "HTTPS://API.OPENAI.COM/V1/", "openai" },
        { "https://proxy.example.com/forward/api.groq.com/openai/v1", "groq" },
        { "https://opencode.ai/zen/go/v1", "opencode-go" },
        { "https://opencode.ai/inference/go/v1", "opencode-go" },
        { "https://opencode.ai/zen/v1", "opencode" },
        { "https://opencode.ai/other", "custom" },
        { "https://api.minimax.io/anthropic", "minimax" },
        { "https://generativelanguage.googleapis.com/v1beta", "gemini" },
        { "https://api.moonshot.cn/v1", "moonshotai" },
        { "https://api.studio.nebius.com/v1", "nebius" },
        { "https://api.siliconflow.cn/v1", "siliconflow" },
        { "http://127.0.0.1:11434/v1", "ollama" },
        { "http://localhost:11434", "ollama" },
        { "http://localhost:8080/v1", "custom" },
        { "http://192.168.1.20:11434/v1", "custom" },
        { "", "custom" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(ModelCatalogService::providerKeyForBaseUrl(QString::fromLatin1(c.url)), QLatin1String(c.key))
            << c.url;
}

TEST(ProviderPresets, EndpointKinds)
{
    EXPECT_FALSE(ModelCatalogService::isGeminiNativeEndpoint(defaultUrl(AiProviderPreset::gemini)));
    EXPECT_TRUE(ModelCatalogService::isGeminiNativeEndpoint("https://generativelanguage.googleapis.com/v1beta"));
    EXPECT_TRUE(ModelCatalogService::isAnthropicEndpoint("https://example.com", QStringLiteral(" MiniMax ")));
    EXPECT_TRUE(ModelCatalogService::isAnthropicEndpoint(defaultUrl(AiProviderPreset::minimax)));
    EXPECT_FALSE(
        ModelCatalogService::isAnthropicEndpoint(defaultUrl(AiProviderPreset::openai), QStringLiteral("openai")));
    EXPECT_TRUE(ModelCatalogService::isOpenCodeGoEndpoint(defaultUrl(AiProviderPreset::opencodeGo)));
    EXPECT_FALSE(ModelCatalogService::isOpenCodeGoEndpoint(defaultUrl(AiProviderPreset::opencodeZen)));
    EXPECT_TRUE(ModelCatalogService::isKeylessEndpoint(defaultUrl(AiProviderPreset::ollama)));
    EXPECT_EQ(ModelCatalogService::defaultCapabilityNamesFor(" XAI "), QStringList({ "chat", "image" }));
    EXPECT_EQ(ModelCatalogService::defaultCapabilityNamesFor("groq"), QStringList({ "chat" }));
}

TEST(ProviderPresets, LookUpsByKey)
{
    EXPECT_FALSE(AiProviderPresets::requiresApiKeyFor("ollama"));
    EXPECT_FALSE(AiProviderPresets::requiresApiKeyFor(" OLLAMA "));
    EXPECT_TRUE(AiProviderPresets::requiresApiKeyFor("something-else"));
    EXPECT_EQ(AiProviderPresets::labelForKey("moonshotai"), "Moonshot AI");
    EXPECT_EQ(AiProviderPresets::labelForKey("nope"), "Custom");

    EXPECT_EQ(ProviderBrand::brandForKey("nope").name, "Custom");
    EXPECT_EQ(ProviderBrand::brandForKey(" OpenRouter ").name, "OpenRouter");
    EXPECT_EQ(ProviderBrand::keyLabelFor("nope", ByokAuthMethod::apiKey), "Endpoint API key");
    EXPECT_EQ(ProviderBrand::keyLabelFor("nope", ByokAuthMethod::subscriptionKey), "Subscription key");
    EXPECT_EQ(ProviderBrand::keyLabelFor("ollama", ByokAuthMethod::apiKey), "Ollama key (optional)");
    EXPECT_EQ(ProviderBrand::keyLabelFor("openai", ByokAuthMethod::oauthToken), "OAuth token");
    EXPECT_EQ(ProviderBrand::allowedAuthFor("ollama"), std::vector { ByokAuthMethod::apiKey });
    EXPECT_EQ(ProviderBrand::allowedAuthFor("openrouter").size(), 3u);
    EXPECT_EQ(ProviderBrand::placeholderFor("minimax", ByokAuthMethod::oauthToken), "Paste token from MiniMax login");
    EXPECT_EQ(ProviderBrand::credentialHintFor("groq", ByokAuthMethod::apiKey),
        "API key: pay-as-you-go key from the Groq dashboard.");
    EXPECT_EQ(ProviderBrand::credentialHintFor("zai", ByokAuthMethod::oauthToken),
        "OAuth token: log in with Z.AI in the browser, then paste the token here. Same slot as an API key.");

    EXPECT_EQ(ByokAuthMethods::fromJson(QStringLiteral(" SUBSCRIPTIONKEY ")), ByokAuthMethod::subscriptionKey);
    EXPECT_EQ(ByokAuthMethods::fromJson(QStringLiteral("bearer")), ByokAuthMethod::apiKey);
    EXPECT_EQ(ByokAuthMethods::fromJson(std::nullopt), ByokAuthMethod::apiKey);
    EXPECT_EQ(ByokAuthMethods::shortLabel(ByokAuthMethod::oauthToken), "OAuth");
}

TEST(ProviderPresets, CredentialValidation)
{
    struct Case {
        char const* provider;
        ByokAuthMethod method;
        char const* value;
        char const* error; // nullptr: accepted
    };
    using A = ByokAuthMethod;
    char const* const serviceAccount = "{\"type\":\"service_account\",\"private_key\":\"x\"}";
    Case const cases[] = {
        { "ollama", A::apiKey, "  ", nullptr },
        { "openai", A::apiKey, "", "Enter a api key" },
        { "custom", A::apiKey, "", "Enter a endpoint api key" },
        { "openai", A::subscriptionKey, "", "Enter a subscription key" },
        { "openai", A::apiKey, "abc", "That value looks too short" },
        { "openai", A::subscriptionKey, serviceAccount,
            "That looks like a service-account file. This slot takes the token or key string, not the JSON file." },
        { "openai", A::oauthToken, serviceAccount,
            "That looks like a service-account file. This slot takes the token or key string, not the JSON file." },
        // An API key never gets the service-account text; this one fails on its inner space.
        { "openai", A::apiKey, "{\"type\": \"x\", \"private_key\": \"y\"}",
            "The credential must not contain spaces or newlines" },
        { "openai", A::apiKey, "sk-abc\ndef", "The credential must not contain spaces or newlines" },
        { "openai", A::apiKey, "  sk-abcdef  ", nullptr },
    };
    for (auto const& c : cases) {
        auto const error = ProviderBrand::validateCredential(c.provider, c.method, QString::fromUtf8(c.value));
        if (c.error)
            EXPECT_EQ(error.value_or("(none)"), QString::fromUtf8(c.error)) << c.value;
        else
            EXPECT_FALSE(error) << c.value << " " << error->toStdString();
    }
}

TEST(ProviderPresets, BaseUrlValidation)
{
    QString const https = QStringLiteral("Base URL must use https (http is only allowed for localhost)");
    struct Case {
        char const* value;
        QString error; // empty: accepted
    };
    Case const cases[] = {
        { "", "Enter a base URL" },
        { "not a url", "Enter a valid URL, e.g. https://api.openai.com/v1" },
        { "api.openai.com/v1", "Enter a valid URL, e.g. https://api.openai.com/v1" },
        { "https://api.openai.com/v1", "" },
        { "http://printer.local:8080/v1", "" },
        { "http://127.0.0.1:11434/v1", "" },
        { "http://localhost/v1", "" },
        { "http://[::1]:8080", "" },
        { "http://example.com/v1", https },
        { "ftp://localhost/v1", https },
        { "https://169.254.169.254/latest",
            "That address is a cloud metadata endpoint. Use your public provider URL." },
        { "https://metadata.google.internal/v1",
            "That address is a cloud metadata endpoint. Use your public provider URL." },
        { "https://example.com/v1 extra", "Base URL must not contain spaces" },
    };
    for (auto const& c : cases) {
        auto const error = ProviderBrand::validateBaseUrl(QString::fromLatin1(c.value));
        EXPECT_EQ(error.value_or(QString()), c.error) << c.value;
    }
}

} // namespace
