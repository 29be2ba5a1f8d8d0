#include "app/packages/agent_harness/http_client.h"

#include "app/packages/agent_harness/conn_trace.h"
#include "app/platform/values/url_redaction.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tessarin::agent_harness {

std::optional<QByteArray> ProviderReply::header(QByteArrayView name) const
{
    std::optional<QByteArray> value;
    for (auto const& [key, v] : headers()) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        value = value ? *value + ", " + v : v;
    }
    return value;
}

ProviderReplyPtr adoptReply(ProviderReply* reply)
{
    return ProviderReplyPtr(reply, [](ProviderReply* r) {
        r->disconnect();
        r->deleteLater();
    });
}

namespace {

    // HTTP status answers also set QNetworkReply::error(); only transport failures count. Qt
    // files a few statuses under its proxy and protocol codes (407, 400 and 418), so those two
    // codes are answers, not failures, whenever the endpoint sent a status of 400 or more.
    bool isTransportError(QNetworkReply::NetworkError error, int httpStatus)
    {
        int const code = int(error);
        if (httpStatus >= 400
            && (error == QNetworkReply::ProxyAuthenticationRequiredError
                || error == QNetworkReply::ProtocolInvalidOperationError))
            return false;
        return code != 0 && (code < 200 || (code >= 300 && code < 400));
    }

    class QtProviderReply final : public ProviderReply {
    public:
        QtProviderReply(QNetworkReply* reply, QUrl url)
            : ProviderReply(std::move(url))
            , m_reply(reply)
        {
            reply->setParent(this);
            connect(reply, &QNetworkReply::metaDataChanged, this, &QtProviderReply::checkHeaders);
            connect(reply, &QNetworkReply::readyRead, this, [this] {
                checkHeaders();
                Q_EMIT readyRead();
            });
            connect(reply, &QNetworkReply::finished, this, [this] {
                if (m_aborted)
                    return;
                if (isTransportError(m_reply->error(), statusCode())) {
                    // Qt's texts may quote the whole URL, credentials and query included.
                    QString text = m_reply->errorString();
                    QString const shown = values::redactUrl(m_reply->url());
                    text.replace(m_reply->url().toString(), shown);
                    text.replace(m_reply->url().toString(QUrl::FullyEncoded), shown);
                    m_failure = text;
                }
                checkHeaders();
                m_finished = true;
                Q_EMIT finished();
            });
        }

        bool headersReceived() const override { return m_headers; }
        int statusCode() const override { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
        HeaderList headers() const override
        {
            HeaderList out;
            for (auto const& pair : m_reply->rawHeaderPairs())
                out.append({ pair.first, pair.second });
            return out;
        }
        QByteArray read(qint64 maxBytes) override
        {
            if (maxBytes < 0)
                return m_reply->readAll();
            qint64 const n = std::min(maxBytes, m_reply->bytesAvailable());
            return n > 0 ? m_reply->read(n) : QByteArray();
        }
        bool isFinished() const override { return m_finished; }
        std::optional<QString> failure() const override { return m_failure; }
        void abort() override
        {
            if (m_aborted)
                return;
            m_aborted = true;
            m_finished = true;
            m_reply->disconnect(this);
            m_reply->abort();
        }

    private:
        void checkHeaders()
        {
            if (m_headers || m_aborted)
                return;
            if (!m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                return;
            m_headers = true;
            Q_EMIT headersReady();
        }

        QNetworkReply* m_reply;
        bool m_headers = false;
        bool m_finished = false;
        bool m_aborted = false;
        std::optional<QString> m_failure;
    };

} // namespace

QtProviderHttpClient::QtProviderHttpClient()
    : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtProviderHttpClient::~QtProviderHttpClient() = default;

ProviderReplyPtr QtProviderHttpClient::send(ProviderRequest const& request)
{
    QNetworkRequest r(request.url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Watchdogs of our own supervise the wait; Qt's transfer timeout stays off.
    r.setTransferTimeout(0);
    for (auto const& [name, value] : request.headers)
        r.setRawHeader(name.toUtf8(), value.toUtf8());
    QNetworkReply* reply = request.body.isEmpty() && request.method == "GET"
        ? m_manager->get(r)
        : m_manager->sendCustomRequest(r, request.method, request.body);
    return adoptReply(new QtProviderReply(reply, request.url));
}

ProviderHttpClientPtr sharedProviderHttpClient()
{
    auto& trace = ConnTrace::instance();
    trace.configureFromEnv();
    static ProviderHttpClientPtr const shared = [&]() -> ProviderHttpClientPtr {
        auto platform = std::make_shared<QtProviderHttpClient>();
        if (auto traced = trace.tracedClient(platform))
            return traced;
        return platform;
    }();
    return shared;
}

} // namespace tessarin::agent_harness
