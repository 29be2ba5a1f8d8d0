#include "app/features/models/catalog_service.h"
#include "app/features/models/provider_hosts.h"

// Classifying an endpoint by its base URL. The tests look for a provider's host anywhere in the
// lower-cased URL, not only in its host part, in a fixed order.

namespace tessarin::models {

namespace {

    struct HostRule {
        QString fragment;
        char const* providerKey;
    };

    QString host(char const* name) { return QString::fromLatin1(name); }

    std::vector<HostRule> const& hostRules()
    {
        static std::vector<HostRule> const rules {
            { host(hosts::anthropic), "anthropic" },
            { host(hosts::minimax), "minimax" },
            // The two OpenCode Go paths come before the Zen one, which is their prefix.
            { host(hosts::opencode) + QStringLiteral("/zen/go"), "opencode-go" },
            { host(hosts::opencode) + QStringLiteral("/inference/go"), "opencode-go" },
            { host(hosts::opencode) + QStringLiteral("/zen"), "opencode" },
            { host(hosts::gemini), "gemini" },
            { host(hosts::openrouter), "openrouter" },
            { host(hosts::deepseek), "deepseek" },
            { host(hosts::groq), "groq" },
            { host(hosts::together), "together" },
            { host(hosts::openai), "openai" },
            { host(hosts::xai), "xai" },
            { host(hosts::mistral), "mistral" },
            { host(hosts::moonshot), "moonshotai" },
            { host(hosts::moonshotChina), "moonshotai" },
            { host(hosts::zai), "zai" },
            { host(hosts::vercel), "vercel-ai-gateway" },
            { host(hosts::cerebras), "cerebras" },
            { host(hosts::fireworks), "fireworks" },
            { host(hosts::deepinfra), "deepinfra" },
            { host(hosts::nebius), "nebius" },
            { host(hosts::nebiusStudio), "nebius" },
            { host(hosts::siliconflow), "siliconflow" },
            { host(hosts::siliconflowChina), "siliconflow" },
            { QStringLiteral("localhost:11434"), "ollama" },
            { QStringLiteral("127.0.0.1:11434"), "ollama" },
        };
        return rules;
    }

    QString lowered(QString const& url) { return url.trimmed().toLower(); }

} // namespace

QString ModelCatalogService::providerKeyForBaseUrl(QString const& baseUrl)
{
    auto const url = lowered(baseUrl);
    for (auto const& rule : hostRules())
        if (url.contains(rule.fragment))
            return QString::fromLatin1(rule.providerKey);
    return QStringLiteral("custom");
}

bool ModelCatalogService::isKeylessEndpoint(QString const& baseUrl)
{
    return providerKeyForBaseUrl(baseUrl) == u"ollama";
}

bool ModelCatalogService::isAnthropicEndpoint(QString const& baseUrl, std::optional<QString> const& providerKey)
{
    auto const key = providerKey ? providerKey->trimmed().toLower() : QString();
    if (key == u"anthropic" || key == u"minimax")
        return true;
    auto const url = baseUrl.toLower();
    return url.contains(host(hosts::anthropic)) || url.contains(host(hosts::minimax));
}

bool ModelCatalogService::isGeminiNativeEndpoint(QString const& baseUrl)
{
    auto const url = baseUrl.toLower();
    return url.contains(host(hosts::gemini)) && !url.contains(u"/openai");
}

bool ModelCatalogService::isOpenCodeGoEndpoint(QString const& baseUrl)
{
    auto const url = baseUrl.toLower();
    return url.contains(host(hosts::opencode) + QStringLiteral("/zen/go"))
        || url.contains(host(hosts::opencode) + QStringLiteral("/inference/go"));
}

bool ModelCatalogService::isOpenRouterEndpoint(QString const& baseUrl)
{
    return baseUrl.toLower().contains(host(hosts::openrouter));
}

bool ModelCatalogService::supportsImageGeneration(QString const& providerKey)
{
    static QStringList const keys { "openai", "openrouter", "together", "gemini", "minimax", "opencode", "opencode-go",
        "xai", "vercel-ai-gateway", "custom" };
    return keys.contains(providerKey.trimmed().toLower());
}

QStringList ModelCatalogService::defaultCapabilityNamesFor(QString const& providerKey)
{
    if (supportsImageGeneration(providerKey))
        return { QStringLiteral("chat"), QStringLiteral("image") };
    return { QStringLiteral("chat") };
}

} // namespace tessarin::models
