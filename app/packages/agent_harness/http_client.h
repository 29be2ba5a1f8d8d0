#pragma once

// The HTTP client the provider pipeline sends through: an interface over QtNetwork so that
// tracing can wrap it and tests can script answers without a socket.

#include "app/packages/agent_harness/provider_headers.h"
#include "app/packages/agent_harness/rate_limit.h"

#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tessarin::agent_harness {

struct ProviderRequest {
    QByteArray method = "POST";
    QUrl url;
    ProviderHeaders headers;
    QByteArray body;
};

// One request in flight. Signals come from the event loop; `finished` comes once, after
// `headersReady` or, for a request that never got an answer, instead of it.
class ProviderReply : public QObject {
    Q_OBJECT
public:
    explicit ProviderReply(QUrl url)
        : m_url(std::move(url))
    {
    }

    QUrl const& url() const { return m_url; }
    virtual bool headersReceived() const = 0;
    virtual int statusCode() const = 0;
    virtual HeaderList headers() const = 0;
    // Takes at most `maxBytes` of the body bytes received so far (all of them when negative).
    virtual QByteArray read(qint64 maxBytes) = 0;
    QByteArray readBody() { return read(-1); }
    virtual bool isFinished() const = 0;
    // The network failure (refused, reset, closed early), if the request failed.
    virtual std::optional<QString> failure() const = 0;
    // Releases the request and its connection; no signal follows.
    virtual void abort() = 0;

    // Values of one header joined by ", "; the name compared ignoring case.
    std::optional<QByteArray> header(QByteArrayView name) const;

Q_SIGNALS:
    void headersReady();
    void readyRead();
    void finished();

private:
    QUrl m_url;
};

using ProviderReplyPtr = std::shared_ptr<ProviderReply>;
// Replies are QObjects that may be inside their own signal when the last owner lets go.
ProviderReplyPtr adoptReply(ProviderReply* reply);

class ProviderHttpClient {
public:
    virtual ~ProviderHttpClient() = default;
    virtual ProviderReplyPtr send(ProviderRequest const& request) = 0;
};

using ProviderHttpClientPtr = std::shared_ptr<ProviderHttpClient>;

// The platform client: QtNetwork with redirects switched off (the pipeline follows
// same-origin redirects itself, so a key never travels to another origin).
class QtProviderHttpClient final : public ProviderHttpClient {
public:
    QtProviderHttpClient();
    ~QtProviderHttpClient() override;
    ProviderReplyPtr send(ProviderRequest const& request) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// The process-wide client of the default runtime. Tracing, when switched on by the
// environment, wraps the platform client.
ProviderHttpClientPtr sharedProviderHttpClient();

} // namespace tessarin::agent_harness
