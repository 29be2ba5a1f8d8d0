#pragma once

// The model catalog service: asks a provider endpoint which models it offers, in the
// OpenAI-compatible, Anthropic or native Gemini dialect, keeps the chat models and maps every
// failure to a short text. The same request probes a key for the key dialog. It also
// classifies endpoints by their base URL and knows a built-in model list per provider.

#include "app/features/models/catalog_http.h"
#include "app/features/models/model_option.h"
#include "app/platform/state/state.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tessarin::models {

enum class ModelCatalogSource { live };

struct ModelCatalogResult {
    QStringList models;
    QMap<QString, qint64> contextWindows;
    ModelCatalogSource source = ModelCatalogSource::live;
    std::optional<QString> error;
    std::vector<ModelOption> options;

    // `options`, or plain options built from `models` when there are none.
    std::vector<ModelOption> resolvedOptions() const;
    static ModelCatalogResult failure(QString error);
};

enum class AuthStatus { ok, invalidKey, outOfCredits, notFound, transportError };

enum class ByokProbeOutcome { verified, invalidKey, outOfCredits, forbidden, endpointMissing, unreachable };

struct ByokProbeResult {
    ByokProbeOutcome outcome;
    QString message;
};

QString authStatusName(AuthStatus status);
QString probeOutcomeName(ByokProbeOutcome outcome);

class ModelCatalogService {
public:
    explicit ModelCatalogService(std::shared_ptr<CatalogHttpClient> client);

    // Never fails: every failure is a result with `error` set and nothing else.
    QCoro::Task<ModelCatalogResult> fetchModels(QString apiKey, QString baseUrl, std::optional<QString> providerKey);

    // The body of a delivered 200 answer, read as the OpenAI-style list with details.
    static ModelCatalogResult parseBody(QByteArray const& utf8);
    static QStringList filterChatModels(QStringList const& ids);
    static QStringList fallbackModelsFor(QString const& providerKey);
    static std::vector<ModelOption> fallbackOptionsFor(QString const& providerKey);
    static AuthStatus authStatusFor(ModelCatalogResult const& result);

    // Endpoint classification by base URL.
    static QString providerKeyForBaseUrl(QString const& baseUrl);
    static bool isKeylessEndpoint(QString const& baseUrl);
    static bool isAnthropicEndpoint(QString const& baseUrl, std::optional<QString> const& providerKey = std::nullopt);
    static bool isGeminiNativeEndpoint(QString const& baseUrl);
    static bool isOpenCodeGoEndpoint(QString const& baseUrl);
    static bool isOpenRouterEndpoint(QString const& baseUrl);
    static bool supportsImageGeneration(QString const& providerKey);
    static QStringList defaultCapabilityNamesFor(QString const& providerKey);

private:
    std::shared_ptr<CatalogHttpClient> m_client;
};

// Probes a key with a service of its own: "Key accepted · N models available", or the failure
// sorted into an outcome.
QCoro::Task<ByokProbeResult> probeByokKey(QString apiKey, QString baseUrl, std::optional<QString> providerKey,
    std::shared_ptr<CatalogHttpClient> client = nullptr);
// The outcome of a fetch as the probe reports it.
ByokProbeResult probeResultFor(ModelCatalogResult const& result);

// The application's one catalog service, over a client of its own.
extern const state::Provider<std::shared_ptr<ModelCatalogService>> modelCatalogServiceProvider;

} // namespace tessarin::models
