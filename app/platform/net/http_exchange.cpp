#include "app/platform/net/http_exchange.h"

#include "app/platform/errors/errors.h"
#include "app/platform/values/url_redaction.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace tessarin::net {

QByteArray headerValue(HttpHeaders const& headers, QByteArrayView name)
{
    for (auto const& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager& network, HttpCall const& call, TimeLimits limits)
{
    QNetworkRequest request(call.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(0);
    for (auto const& [name, value] : call.headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = call.method == "GET" && call.body.isEmpty()
        ? network.get(request)
        : network.sendCustomRequest(request, call.method, call.body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });

    bool timedOut = false;
    bool tooLarge = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer idleTimer;
    idleTimer.setSingleShot(true);
    auto expire = [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    };
    QObject::connect(&connectTimer, &QTimer::timeout, reply, expire);
    QObject::connect(&idleTimer, &QTimer::timeout, reply, expire);
    auto progressed = [&connectTimer, &idleTimer, limits] {
        connectTimer.stop();
        if (limits.idle)
            idleTimer.start(*limits.idle);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, &idleTimer, progressed);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &idleTimer, progressed);
    QObject::connect(reply, &QNetworkReply::readyRead, &idleTimer, progressed);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &idleTimer, progressed);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&tooLarge, reply](qint64 received, qint64) {
        if (received > maxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (limits.connect)
        connectTimer.start(*limits.connect);

    co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    connectTimer.stop();
    idleTimer.stop();

    QString where = values::redactUrl(call.url);
    if (timedOut)
        throw errors::TimeoutError(QStringLiteral("No answer in time from %1").arg(where));
    if (tooLarge)
        throw errors::HttpClientError(QStringLiteral("The answer is too large"), std::nullopt, {}, where);
    QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw errors::HttpClientError(
            QStringLiteral("The request failed: %1").arg(reply->errorString().replace(call.url.toString(), where)),
            std::nullopt, {}, where);
    // Errors below the content range are the connection's own: the headers came, but the
    // body broke off, and a partial body must never pass for the answer.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        throw errors::HttpClientError(
            QStringLiteral("The answer broke off: %1").arg(reply->errorString().replace(call.url.toString(), where)),
            std::nullopt, {}, where);
    HttpAnswer answer;
    answer.status = status.toInt();
    for (auto const& pair : reply->rawHeaderPairs())
        answer.headers.append(pair);
    answer.body = reply->readAll();
    co_return answer;
}

} // namespace tessarin::net
