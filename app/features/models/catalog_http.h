#pragma once

// The HTTP client of the model catalog: one GET with a time limit and a size limit. A status
// from 200 to 299 is delivered; any other status, and every transport failure, is thrown as a
// CatalogHttpFailure. Redirects are followed only within the origin they start from, so a key
// never travels to another host.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace tessarin::models {

using CatalogHeaders = QList<QPair<QByteArray, QByteArray>>;

struct CatalogHttpResponse {
    int status = 0;
    QByteArray body;
};

class CatalogHttpFailure : public std::exception {
public:
    enum class Kind {
        Status, // the server answered with a status outside 200..299
        Timeout, // no complete answer within the time limit
        Connection, // the connection could not be made or broke
        TooLarge, // the body passed the size limit
    };

    CatalogHttpFailure(Kind kind, QString message, std::optional<int> status = std::nullopt);

    Kind kind() const { return m_kind; }
    QString const& message() const { return m_message; }
    std::optional<int> status() const { return m_status; }
    char const* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_message;
    std::optional<int> m_status;
    QByteArray m_what;
};

class CatalogHttpClient {
public:
    virtual ~CatalogHttpClient() = default;
    virtual QCoro::Task<CatalogHttpResponse> get(QUrl url, CatalogHeaders headers) = 0;
};

// Model lists of the largest providers are a few megabytes; anything far larger is refused.
inline constexpr qint64 maxModelListBytes = 16 * 1024 * 1024;
inline constexpr std::chrono::milliseconds catalogRequestTimeout { 15'000 };
inline constexpr int maxCatalogRedirects = 5;

// The platform client over a network manager of its own.
class QtCatalogHttpClient final : public CatalogHttpClient {
public:
    explicit QtCatalogHttpClient(std::chrono::milliseconds timeout = catalogRequestTimeout);
    ~QtCatalogHttpClient() override;
    QCoro::Task<CatalogHttpResponse> get(QUrl url, CatalogHeaders headers) override;

private:
    QCoro::Task<CatalogHttpResponse> getOnce(
        QUrl const& url, CatalogHeaders const& headers, std::chrono::steady_clock::time_point deadline, QUrl* redirect);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::chrono::milliseconds m_timeout;
};

} // namespace tessarin::models
