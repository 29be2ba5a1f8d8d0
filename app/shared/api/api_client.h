#pragma once

// The HTTP client of the product's REST API and the separate cached client of the
// collection indexer.
//
// The REST client resolves paths against its base URL, sends JSON, adds the signed-in
// user's token as "Authorization: Bearer <token>" (read anew for every request, and only
// for requests to the base URL's own origin), keeps the 10-second connect and 30-second
// receive limits, and answers a repeated GET from its memory cache for 48 hours without
// asking the server. The cached client asks the server every time and stores each successful
// GET answer for 7 days. Answers of status 400 or above fail with errors::HttpClientError.

#include "app/platform/net/http_exchange.h"
#include "app/platform/net/response_cache.h"
#include "app/platform/state/state.h"
#include "app/platform/values/json.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>

namespace tessarin::api {

enum class CachePolicy {
    // A stored answer is returned without asking the server.
    ForceCache,
    // Every request goes to the server; successful GET answers are stored.
    RefreshAndStore,
};

struct ApiResponse {
    int status = 0;
    net::HttpHeaders headers;
    QByteArray body;
    bool fromCache = false;

    // The body as JSON, bounded in size and depth; throws errors::HttpClientError when it is not.
    values::Json json() const;
};

struct ApiClientOptions {
    QUrl baseUrl; // empty: requests name full URLs
    net::TimeLimits limits;
    CachePolicy policy = CachePolicy::ForceCache;
    net::CacheLimits cacheLimits;
    // The bearer token for each request; none: no "Authorization" is added.
    std::function<QString()> token;
    net::ResponseCache::Clock clock;
};

class ApiClient : public QObject {
    Q_OBJECT
public:
    explicit ApiClient(ApiClientOptions options, QObject* parent = nullptr);
    ~ApiClient() override;

    QCoro::Task<ApiResponse> get(QString path, QUrlQuery query = {}, net::HttpHeaders headers = {});
    QCoro::Task<ApiResponse> post(QString path, values::Json body, net::HttpHeaders headers = {});
    QCoro::Task<ApiResponse> send(
        QByteArray method, QString path, QUrlQuery query, QByteArray body, net::HttpHeaders headers);

    net::ResponseCache& cache() { return m_cache; }
    QUrl resolve(QString const& path, QUrlQuery const& query) const;

private:
    bool sameOriginAsBase(QUrl const& url) const;

    ApiClientOptions m_options;
    net::ResponseCache m_cache;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// The REST API client: base URL from the outside addresses, the session token of the
// records backend, force-cache for 48 hours.
std::unique_ptr<ApiClient> apiHttpClient();
// The cache settings of the REST client.
net::CacheLimits cacheOptionsSync();
extern const state::Provider<std::shared_ptr<ApiClient>> apiHttpClientProvider;

// A new client with its own cache (refresh and store, 7 days), no base URL and no time
// limits; the caller owns it.
QCoro::Task<std::unique_ptr<ApiClient>> createCachedHttpClient();

// Whether the application's cache of downloaded files holds a file for this URL.
QCoro::Task<bool> isFileCached(QString url);

} // namespace tessarin::api
