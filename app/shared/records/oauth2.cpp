#include "app/shared/records/oauth2.h"

#include "app/platform/errors/errors.h"
#include "app/shared/records/records_error.h"

#include <QCoroSignal>
#include <QTimer>
#include <QUrlQuery>
#include <optional>

namespace tessarin::records {

namespace {

    struct ProviderInfo {
        QString authUrl;
        QString codeVerifier;
    };

    // The provider's entry of the auth methods, in either answer shape the backend has used.
    std::optional<ProviderInfo> providerFrom(values::Json const& methods, QString const& name)
    {
        values::Json const* list = nullptr;
        if (methods.contains("oauth2") && methods["oauth2"].is_object() && methods["oauth2"].contains("providers"))
            list = &methods["oauth2"]["providers"];
        else if (methods.contains("authProviders"))
            list = &methods["authProviders"];
        if (!list || !list->is_array())
            return std::nullopt;
        for (auto const& entry : *list) {
            if (!entry.is_object() || values::stringOf(entry.value("name", values::Json())) != name)
                continue;
            QString url = values::stringOf(entry.value("authURL", values::Json()));
            if (url.isEmpty())
                url = values::stringOf(entry.value("authUrl", values::Json()));
            return ProviderInfo { url, values::stringOf(entry.value("codeVerifier", values::Json())) };
        }
        return std::nullopt;
    }

    // Relays one "@oauth2" message to the awaiting sign-in.
    class Relay : public QObject {
        Q_OBJECT
    public:
        void deliver(values::Json data) { Q_EMIT arrived(std::move(data)); }
    Q_SIGNALS:
        void arrived(values::Json data);
    };

} // namespace

QCoro::Task<AuthResult> authWithOAuth2(RecordsClient& client, Realtime& realtime, OAuth2Options options)
{
    values::Json methods = co_await client.authMethods();
    auto provider = providerFrom(methods, options.provider);
    QUrl base = client.baseUrl();
    if (!provider || provider->authUrl.isEmpty())
        throw RecordsError(0, {}, base, QStringLiteral("The sign-in provider is not offered."));

    Relay relay;
    quint64 subscription = co_await realtime.subscribe(
        QStringLiteral("@oauth2"), [&relay](values::Json const& data) { relay.deliver(data); });
    struct Unsubscribe {
        Realtime& realtime;
        quint64 id;
        ~Unsubscribe() { realtime.unsubscribe(id); }
    } unsubscribe { realtime, subscription };

    if (!realtime.isConnected()) {
        auto id = co_await qCoro(&realtime, &Realtime::connected, std::chrono::seconds(15));
        if (!id)
            throw errors::TimeoutError(QStringLiteral("The sign-in could not reach the records backend"));
    }
    QString clientId = realtime.clientId();

    QString redirect = base.toString(QUrl::StripTrailingSlash) + QStringLiteral("/api/oauth2-redirect");
    QUrl page(provider->authUrl + QString::fromUtf8(QUrl::toPercentEncoding(redirect)));
    QUrlQuery query(page);
    query.removeAllQueryItems(QStringLiteral("state"));
    query.addQueryItem(QStringLiteral("state"), clientId);
    page.setQuery(query);
    if (options.openUrl)
        options.openUrl(page);

    auto message = co_await qCoro(&relay, &Relay::arrived, options.timeLimit);
    if (!message)
        throw errors::TimeoutError(QStringLiteral("The sign-in was not finished in time"));
    values::Json data = *message;
    QString error = values::stringOf(data.value("error", values::Json()));
    if (!error.isEmpty())
        throw RecordsError(0, {}, base, QStringLiteral("The sign-in was cancelled or failed: %1").arg(error));
    if (values::stringOf(data.value("state", values::Json())) != clientId)
        throw RecordsError(0, {}, base, QStringLiteral("The sign-in answer does not belong to this sign-in."));
    QString code = values::stringOf(data.value("code", values::Json()));
    if (code.isEmpty())
        throw RecordsError(0, {}, base, QStringLiteral("The sign-in answer holds no code."));

    values::Json body = values::Json::object();
    body["provider"] = options.provider.toStdString();
    body["code"] = code.toStdString();
    body["codeVerifier"] = provider->codeVerifier.toStdString();
    body["redirectURL"] = redirect.toStdString();
    body["redirectUrl"] = redirect.toStdString();
    if (!options.createData.is_null())
        body["createData"] = options.createData;
    values::Json answer = co_await client.send(QByteArrayLiteral("POST"),
        QStringLiteral("/api/collections/%1/auth-with-oauth2").arg(RecordsClient::usersCollection()), {},
        std::move(body));
    if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string() || !answer.contains("record")
        || !answer["record"].is_object())
        throw RecordsError(0, {}, base, QStringLiteral("The records backend's sign-in answer is malformed."));
    AuthResult result { values::stringOf(answer["token"]), answer["record"] };
    client.authStore().save(result.token, result.record);
    co_return result;
}

} // namespace tessarin::records

#include "oauth2.moc"
