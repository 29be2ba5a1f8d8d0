#include "app/features/models/catalog_http.h"

#include "app/platform/values/url_redaction.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tessarin::models {

namespace {

    bool sameOrigin(QUrl const& a, QUrl const& b)
    {
        auto port = [](QUrl const& u) {
            return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
        };
        return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
    }

    QString tooLargeText()
    {
        return QStringLiteral("the model list is larger than %1 MiB").arg(maxModelListBytes / (1024 * 1024));
    }

} // namespace

CatalogHttpFailure::CatalogHttpFailure(Kind kind, QString message, std::optional<int> status)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_status(status)
    , m_what(m_message.toUtf8())
{
}

QtCatalogHttpClient::QtCatalogHttpClient(std::chrono::milliseconds timeout)
    : m_manager(std::make_unique<QNetworkAccessManager>())
    , m_timeout(timeout)
{
}

QtCatalogHttpClient::~QtCatalogHttpClient() = default;

QCoro::Task<CatalogHttpResponse> QtCatalogHttpClient::get(QUrl url, CatalogHeaders headers)
{
    auto const deadline = std::chrono::steady_clock::now() + m_timeout;
    for (int followed = 0;; ++followed) {
        QUrl redirect;
        auto response = co_await getOnce(url, headers, deadline, &redirect);
        if (redirect.isEmpty())
            co_return response;
        if (followed >= maxCatalogRedirects || !sameOrigin(url, redirect))
            throw CatalogHttpFailure(CatalogHttpFailure::Kind::Status,
                QStringLiteral("Redirect to %1 not followed (HTTP %2)")
                    .arg(values::redactUrl(redirect))
                    .arg(response.status),
                response.status);
        url = redirect;
    }
}

QCoro::Task<CatalogHttpResponse> QtCatalogHttpClient::getOnce(
    QUrl const& url, CatalogHeaders const& headers, std::chrono::steady_clock::time_point deadline, QUrl* redirect)
{
    auto const left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        throw CatalogHttpFailure(CatalogHttpFailure::Kind::Timeout, QStringLiteral("Timed out"));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(0);
    for (auto const& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = m_manager->get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });

    bool timedOut = false;
    bool tooLarge = false;
    // At the limit the reply is aborted, not only abandoned: its connection is released and
    // bytes that arrive late are dropped.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&tooLarge, reply](qint64 received, qint64) {
        if (received > maxModelListBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    timer.start(left);
    co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    timer.stop();

    if (timedOut)
        throw CatalogHttpFailure(CatalogHttpFailure::Kind::Timeout, QStringLiteral("Timed out"));
    if (tooLarge)
        throw CatalogHttpFailure(CatalogHttpFailure::Kind::TooLarge, tooLargeText());
    QVariant const statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid()) {
        QString message = reply->errorString();
        message.replace(url.toString(), values::redactUrl(url));
        throw CatalogHttpFailure(CatalogHttpFailure::Kind::Connection, message);
    }
    CatalogHttpResponse response;
    response.status = statusValue.toInt();
    if (response.status >= 300 && response.status <= 399) {
        QUrl const location(QString::fromLatin1(reply->rawHeader("Location")), QUrl::StrictMode);
        if (location.isValid() && !location.isEmpty()) {
            *redirect = url.resolved(location);
            co_return response;
        }
    }
    if (response.status < 200 || response.status > 299)
        throw CatalogHttpFailure(CatalogHttpFailure::Kind::Status,
            QStringLiteral("Request failed with status %1").arg(response.status), response.status);
    response.body = reply->read(maxModelListBytes + 1);
    if (response.body.size() > maxModelListBytes)
        throw CatalogHttpFailure(CatalogHttpFailure::Kind::TooLarge, tooLargeText());
    co_return response;
}

} // namespace tessarin::models
