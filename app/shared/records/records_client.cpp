#include "app/shared/records/records_client.h"

#include "app/platform/errors/errors.h"
#include "app/platform/values/url_redaction.h"
#include "app/shared/records/records_error.h"

#include "app/platform/net/http_exchange.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace tessarin::records {

namespace {

    struct Answer {
        int status = 0;
        QByteArray body;
        QUrl url;
    };

    bool isRedirect(int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    values::Json decodeBody(QByteArray const& body)
    {
        if (body.trimmed().isEmpty())
            return nullptr;
        auto json = values::parseJson(body, { .maxBytes = RecordsClient::maxAnswerBytes, .maxDepth = 128 });
        return json ? std::move(*json) : values::Json(nullptr);
    }

} // namespace

RecordsClient::RecordsClient(
    QUrl baseUrl, std::shared_ptr<AuthStore> authStore, ClientTimeouts timeouts, QObject* parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_authStore(std::move(authStore))
    , m_timeouts(timeouts)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

RecordsClient::~RecordsClient() = default;

void RecordsClient::close()
{
    m_closed = true;
    for (auto* reply : m_network->findChildren<QNetworkReply*>())
        reply->abort();
}

bool RecordsClient::sameOrigin(QUrl const& url) const
{
    return url.scheme() == m_baseUrl.scheme() && url.host() == m_baseUrl.host()
        && url.port(url.scheme() == u"https" ? 443 : 80) == m_baseUrl.port(m_baseUrl.scheme() == u"https" ? 443 : 80);
}

QUrl RecordsClient::resolve(QString const& path, QUrlQuery const& query) const
{
    QUrl url;
    if (path.startsWith(u"http://") || path.startsWith(u"https://")) {
        url = QUrl(path);
    } else {
        url = m_baseUrl;
        QString base = url.path();
        while (base.endsWith(u'/'))
            base.chop(1);
        QString tail = path;
        while (tail.startsWith(u'/'))
            tail.remove(0, 1);
        url.setPath(base + u'/' + tail);
    }
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

QCoro::Task<values::Json> RecordsClient::send(QByteArray method, QString path, QUrlQuery query,
    std::optional<values::Json> body, std::vector<std::pair<QByteArray, QByteArray>> headers)
{
    QUrl url = resolve(path, query);
    if (m_closed)
        throw RecordsError(0, {}, url, QStringLiteral("The records client is closed."));
    QByteArray payload = body ? values::dumpJson(*body) : QByteArray();
    QPointer<RecordsClient> self(this);

    for (int hop = 0;; ++hop) {
        net::HttpCall call { method, url, {}, payload };
        bool ownLanguage = false;
        for (auto const& [name, value] : headers) {
            call.headers.append(qMakePair(name, value));
            ownLanguage = ownLanguage || name.compare("accept-language", Qt::CaseInsensitive) == 0;
        }
        if (!ownLanguage)
            call.headers.append(qMakePair(QByteArray("Accept-Language"), QByteArray(languageTag)));
        if (body)
            call.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        // The session token goes only to the backend itself, never across origins.
        if (sameOrigin(url) && !m_authStore->token().isEmpty())
            call.headers.append(qMakePair(QByteArray("Authorization"), m_authStore->token().toUtf8()));

        net::TimeLimits const limits { m_timeouts.connect, m_timeouts.idle };
        net::HttpAnswer answer;
        try {
            answer = co_await net::exchange(*m_network, call, limits);
        } catch (errors::TimeoutError const&) {
            throw errors::TimeoutError(
                QStringLiteral("No answer from the records backend in time (%1)").arg(values::redactUrl(url)));
        } catch (errors::HttpClientError const&) {
            throw RecordsError(0, {}, url);
        }
        if (!self || m_closed)
            throw RecordsError(0, {}, url, QStringLiteral("The records client is closed."));
        if (answer.body.size() > maxAnswerBytes)
            throw RecordsError(0, {}, url, QStringLiteral("The records backend's answer is too large."));

        int const status = answer.status;
        if (isRedirect(status)) {
            if (hop >= maxRedirects)
                throw RecordsError(status, {}, url, QStringLiteral("Too many redirects."));
            QUrl target = url.resolved(QUrl::fromEncoded(net::headerValue(answer.headers, "Location")));
            if (!target.isValid() || (target.scheme() != u"http" && target.scheme() != u"https"))
                throw RecordsError(status, {}, url, QStringLiteral("The backend redirected to an unusable address."));
            if (status == 303 || ((status == 301 || status == 302) && method == "POST")) {
                method = "GET";
                payload.clear();
                body.reset();
            }
            url = target;
            continue;
        }
        values::Json decoded = decodeBody(answer.body);
        if (status >= 400)
            throw RecordsError(status, std::move(decoded), url);
        co_return decoded;
    }
}

AuthResult RecordsClient::saveAuthAnswer(values::Json const& answer, QUrl const& url)
{
    if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string() || !answer.contains("record")
        || !answer["record"].is_object())
        throw RecordsError(0, {}, url, QStringLiteral("The records backend's sign-in answer is malformed."));
    AuthResult result { values::stringOf(answer["token"]), answer["record"] };
    m_authStore->save(result.token, result.record);
    return result;
}

namespace {
    QByteArray post() { return QByteArrayLiteral("POST"); }
    QByteArray get() { return QByteArrayLiteral("GET"); }
    QByteArray patch() { return QByteArrayLiteral("PATCH"); }
    QByteArray del() { return QByteArrayLiteral("DELETE"); }
    QString collectionPath(QString const& collection, QString const& tail)
    {
        return QStringLiteral("/api/collections/%1/%2")
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(collection)), tail);
    }
} // namespace

QCoro::Task<AuthResult> RecordsClient::authWithPassword(QString identity, QString password, QString collection)
{
    QString path = collectionPath(collection, QStringLiteral("auth-with-password"));
    values::Json body = values::Json::object();
    body["identity"] = identity.toStdString();
    body["password"] = password.toStdString();
    values::Json answer = co_await send(post(), path, {}, body);
    co_return saveAuthAnswer(answer, resolve(path, {}));
}

QCoro::Task<AuthResult> RecordsClient::authRefresh(QString collection)
{
    QString path = collectionPath(collection, QStringLiteral("auth-refresh"));
    values::Json answer = co_await send(post(), path, {}, values::Json::object());
    co_return saveAuthAnswer(answer, resolve(path, {}));
}

QCoro::Task<values::Json> RecordsClient::authMethods(QString collection)
{
    co_return co_await send(get(), collectionPath(collection, QStringLiteral("auth-methods")));
}

QCoro::Task<> RecordsClient::requestVerification(QString email, QString collection)
{
    values::Json body = values::Json::object();
    body["email"] = email.toStdString();
    co_await send(post(), collectionPath(collection, QStringLiteral("request-verification")), {}, std::move(body));
}

QCoro::Task<> RecordsClient::confirmVerification(QString token, QString collection)
{
    values::Json body = values::Json::object();
    body["token"] = token.toStdString();
    co_await send(post(), collectionPath(collection, QStringLiteral("confirm-verification")), {}, std::move(body));
}

QCoro::Task<> RecordsClient::requestPasswordReset(QString email, QString collection)
{
    values::Json body = values::Json::object();
    body["email"] = email.toStdString();
    co_await send(post(), collectionPath(collection, QStringLiteral("request-password-reset")), {}, std::move(body));
}

QCoro::Task<> RecordsClient::confirmPasswordReset(
    QString token, QString password, QString passwordConfirm, QString collection)
{
    values::Json body = values::Json::object();
    body["token"] = token.toStdString();
    body["password"] = password.toStdString();
    body["passwordConfirm"] = passwordConfirm.toStdString();
    co_await send(post(), collectionPath(collection, QStringLiteral("confirm-password-reset")), {}, std::move(body));
}

RecordList recordListFrom(values::Json const& answer, QUrl const& url)
{
    auto intOf = [&](char const* key, int fallback) {
        auto it = answer.find(key);
        return it != answer.end() && it->is_number_integer() ? it->get<int>() : fallback;
    };
    if (!answer.is_object() || !answer.contains("items") || !answer["items"].is_array())
        throw RecordsError(0, {}, url, QStringLiteral("The records backend's list answer is malformed."));
    RecordList list;
    list.page = intOf("page", 1);
    list.perPage = intOf("perPage", 0);
    list.totalItems = intOf("totalItems", -1);
    list.totalPages = intOf("totalPages", -1);
    for (auto const& item : answer["items"]) {
        if (!item.is_object())
            throw RecordsError(0, {}, url, QStringLiteral("The records backend's list answer is malformed."));
        list.items.push_back(item);
    }
    return list;
}

QCoro::Task<RecordList> RecordsClient::getList(QString collection, ListOptions options)
{
    QUrlQuery query;
    auto add = [&query](QString const& key, QString const& value) {
        // Full percent-encoding: a filter holds "&", "+", "=" and quotes.
        query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    };
    add(QStringLiteral("page"), QString::number(options.page));
    add(QStringLiteral("perPage"), QString::number(options.perPage));
    if (!options.filter.isEmpty())
        add(QStringLiteral("filter"), options.filter);
    if (!options.sort.isEmpty())
        add(QStringLiteral("sort"), options.sort);
    if (!options.expand.isEmpty())
        add(QStringLiteral("expand"), options.expand);
    if (options.skipTotal)
        add(QStringLiteral("skipTotal"), QStringLiteral("1"));
    for (auto const& [key, value] : options.params)
        add(key, value);
    QString path = collectionPath(collection, QStringLiteral("records"));
    values::Json answer = co_await send(get(), path, query);
    co_return recordListFrom(answer, resolve(path, {}));
}

QCoro::Task<values::Json> RecordsClient::getOne(QString collection, QString id, QString expand)
{
    QUrlQuery query;
    if (!expand.isEmpty())
        query.addQueryItem(QStringLiteral("expand"), QString::fromUtf8(QUrl::toPercentEncoding(expand)));
    co_return co_await send(get(),
        collectionPath(collection, QStringLiteral("records/") + QString::fromUtf8(QUrl::toPercentEncoding(id))), query);
}

QCoro::Task<values::Json> RecordsClient::create(QString collection, values::Json body)
{
    co_return co_await send(post(), collectionPath(collection, QStringLiteral("records")), {}, std::move(body));
}

QCoro::Task<values::Json> RecordsClient::update(QString collection, QString id, values::Json body)
{
    co_return co_await send(patch(),
        collectionPath(collection, QStringLiteral("records/") + QString::fromUtf8(QUrl::toPercentEncoding(id))), {},
        std::move(body));
}

QCoro::Task<> RecordsClient::remove(QString collection, QString id)
{
    co_await send(
        del(), collectionPath(collection, QStringLiteral("records/") + QString::fromUtf8(QUrl::toPercentEncoding(id))));
}

QUrl RecordsClient::fileUrl(
    values::Json const& record, QString const& fileName, QString const& thumb, QString const& token) const
{
    if (fileName.isEmpty() || !record.is_object())
        return {};
    QString owner = values::stringOf(record.value("collectionId", values::Json()));
    if (owner.isEmpty())
        owner = values::stringOf(record.value("collectionName", values::Json()));
    QString id = values::stringOf(record.value("id", values::Json()));
    if (owner.isEmpty() || id.isEmpty())
        return {};
    auto enc = [](QString const& s) { return QString::fromUtf8(QUrl::toPercentEncoding(s)); };
    QUrlQuery query;
    if (!thumb.isEmpty())
        query.addQueryItem(QStringLiteral("thumb"), enc(thumb));
    if (!token.isEmpty())
        query.addQueryItem(QStringLiteral("token"), enc(token));
    return resolve(QStringLiteral("/api/files/%1/%2/%3").arg(enc(owner), enc(id), enc(fileName)), query);
}

} // namespace tessarin::records
