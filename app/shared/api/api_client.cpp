#include "app/shared/api/api_client.h"

#include "app/platform/config/outside_addresses.h"
#include "app/platform/errors/errors.h"
#include "app/platform/net/downloaded_file_cache.h"
#include "app/platform/values/url_redaction.h"
#include "app/shared/records/records_providers.h"

namespace tessarin::api {

namespace {

    int defaultPort(QUrl const& url) { return url.scheme() == u"https" ? 443 : 80; }

} // namespace

values::Json ApiResponse::json() const
{
    auto parsed = values::parseJson(body, { .maxBytes = net::maxAnswerBytes, .maxDepth = 128 });
    if (!parsed)
        throw errors::HttpClientError(QStringLiteral("The answer is not JSON: %1").arg(parsed.error()), status);
    return std::move(*parsed);
}

ApiClient::ApiClient(ApiClientOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_cache(m_options.cacheLimits, m_options.clock)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ApiClient::~ApiClient() = default;

bool ApiClient::sameOriginAsBase(QUrl const& url) const
{
    QUrl const& base = m_options.baseUrl;
    return base.isValid() && !base.host().isEmpty() && url.scheme() == base.scheme() && url.host() == base.host()
        && url.port(defaultPort(url)) == base.port(defaultPort(base));
}

QUrl ApiClient::resolve(QString const& path, QUrlQuery const& query) const
{
    QUrl url;
    if (path.startsWith(u"http://") || path.startsWith(u"https://") || m_options.baseUrl.isEmpty()) {
        url = QUrl(path);
    } else {
        url = m_options.baseUrl;
        QString base = url.path();
        while (base.endsWith(u'/'))
            base.chop(1);
        QString tail = path.section(u'?', 0, 0);
        if (path.contains(u'?'))
            url.setQuery(path.section(u'?', 1), QUrl::TolerantMode);
        while (tail.startsWith(u'/'))
            tail.remove(0, 1);
        url.setPath(base + u'/' + tail);
    }
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

QCoro::Task<ApiResponse> ApiClient::get(QString path, QUrlQuery query, net::HttpHeaders headers)
{
    co_return co_await send(QByteArrayLiteral("GET"), std::move(path), std::move(query), {}, std::move(headers));
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, values::Json body, net::HttpHeaders headers)
{
    co_return co_await send(QByteArrayLiteral("POST"), std::move(path), {}, values::dumpJson(body), std::move(headers));
}

QCoro::Task<ApiResponse> ApiClient::send(
    QByteArray method, QString path, QUrlQuery query, QByteArray body, net::HttpHeaders headers)
{
    QUrl url = resolve(path, query);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        throw errors::ArgumentError(QStringLiteral("Not an http address: %1").arg(values::redactUrl(url)));
    bool cacheable = method == "GET";
    QByteArray key = url.toEncoded(QUrl::FullyEncoded);

    if (cacheable && m_options.policy == CachePolicy::ForceCache) {
        if (auto stored = m_cache.lookup(key))
            co_return ApiResponse { stored->status, stored->headers, stored->body, true };
    }

    net::HttpCall call { method, url, {}, body };
    bool hasContentType = false;
    for (auto const& [name, value] : headers) {
        if (name.compare("authorization", Qt::CaseInsensitive) == 0 && m_options.token)
            continue; // the session token replaces whatever the caller set
        hasContentType = hasContentType || name.compare("content-type", Qt::CaseInsensitive) == 0;
        call.headers.append(qMakePair(name, value));
    }
    if (!hasContentType)
        call.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    if (m_options.token && sameOriginAsBase(url)) {
        QString token = m_options.token();
        if (!token.isEmpty())
            call.headers.append(qMakePair(QByteArray("Authorization"), "Bearer " + token.toUtf8()));
    }

    net::HttpAnswer answer = co_await net::exchange(*m_network, call, m_options.limits);
    if (answer.status == 304 && cacheable) {
        // Not modified: the stored answer stands, however old.
        if (auto stored = m_cache.lookup(key))
            co_return ApiResponse { stored->status, stored->headers, stored->body, true };
    }
    if (answer.status >= 400)
        throw errors::HttpClientError(QStringLiteral("The server answered with status %1").arg(answer.status),
            answer.status, answer.body, values::redactUrl(url));
    if (cacheable)
        m_cache.store(key, net::CachedAnswer { answer.status, answer.headers, answer.body });
    co_return ApiResponse { answer.status, std::move(answer.headers), std::move(answer.body), false };
}

net::CacheLimits cacheOptionsSync() { return net::CacheLimits {}; }

std::unique_ptr<ApiClient> apiHttpClient()
{
    ApiClientOptions options;
    options.baseUrl = config::outsideAddresses().restApiUrl;
    options.limits = { std::chrono::seconds(10), std::chrono::seconds(30) };
    options.policy = CachePolicy::ForceCache;
    options.cacheLimits = cacheOptionsSync();
    options.token = [] { return records::readPersistedPbToken(); };
    return std::make_unique<ApiClient>(std::move(options));
}

const state::Provider<std::shared_ptr<ApiClient>> apiHttpClientProvider(
    QStringLiteral("apiHttpClientProvider"), [](state::Ref&) { return std::shared_ptr<ApiClient>(apiHttpClient()); },
    state::Lifetime::KeepAlive);

QCoro::Task<std::unique_ptr<ApiClient>> createCachedHttpClient()
{
    ApiClientOptions options;
    options.policy = CachePolicy::RefreshAndStore;
    options.cacheLimits.maxStale = std::chrono::seconds(604'800);
    co_return std::make_unique<ApiClient>(std::move(options));
}

QCoro::Task<bool> isFileCached(QString url) { co_return net::DownloadedFileCache::defaultCache().contains(url); }

} // namespace tessarin::api
