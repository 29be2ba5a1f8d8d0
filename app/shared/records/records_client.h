#pragma once

// The one records-backend client of a run: JSON requests to the backend's REST API with the
// session token, sign-in by password, session refresh, verification and password reset,
// record reads and writes, and file addresses.
//
// Conventions the rest of the App relies on: while the session holds a token, each request
// to the backend carries it (the bare token) in "Authorization"; it is never sent to another
// origin, and a redirect to another origin is followed without it. Every request carries
// "Accept-Language: en-US" unless it sets its own. An answer of status 400 or above fails
// the call with RecordsError; no answer at all fails it with RecordsError of status 0, or
// with errors::TimeoutError when a time limit ran out.

#include "app/platform/values/json.h"
#include "app/shared/records/auth_store.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tessarin::records {

struct ClientTimeouts {
    // Until the request has been sent: connecting, and the TLS handshake.
    std::chrono::milliseconds connect { 10'000 };
    // Without any data arriving once the request was sent.
    std::chrono::milliseconds idle { 30'000 };
};

struct AuthResult {
    QString token;
    values::Json record;
};

struct ListOptions {
    int page = 1;
    int perPage = 30;
    QString filter; // bound with bindFilter, never assembled by hand
    QString sort;
    QString expand;
    bool skipTotal = false;
    std::vector<std::pair<QString, QString>> params;
};

struct RecordList {
    int page = 1;
    int perPage = 0;
    int totalItems = 0;
    int totalPages = 0;
    std::vector<values::Json> items;
};

class RecordsClient : public QObject {
    Q_OBJECT
public:
    static constexpr char const* languageTag = "en-US";
    // Answers of the records API are JSON documents; far larger ones are refused.
    static constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;
    static constexpr int maxRedirects = 5;

    RecordsClient(
        QUrl baseUrl, std::shared_ptr<AuthStore> authStore, ClientTimeouts timeouts = {}, QObject* parent = nullptr);
    ~RecordsClient() override;

    QUrl const& baseUrl() const { return m_baseUrl; }
    AuthStore& authStore() const { return *m_authStore; }
    std::shared_ptr<AuthStore> sharedAuthStore() const { return m_authStore; }

    // One request to a path under the base URL (or a full URL); the decoded JSON answer,
    // null for an empty body.
    QCoro::Task<values::Json> send(QByteArray method, QString path, QUrlQuery query = {},
        std::optional<values::Json> body = std::nullopt, std::vector<std::pair<QByteArray, QByteArray>> headers = {});

    QCoro::Task<AuthResult> authWithPassword(
        QString identity, QString password, QString collection = usersCollection());
    // Renews the session; saves the new token and record.
    QCoro::Task<AuthResult> authRefresh(QString collection = usersCollection());
    QCoro::Task<values::Json> authMethods(QString collection = usersCollection());
    QCoro::Task<> requestVerification(QString email, QString collection = usersCollection());
    QCoro::Task<> confirmVerification(QString token, QString collection = usersCollection());
    QCoro::Task<> requestPasswordReset(QString email, QString collection = usersCollection());
    QCoro::Task<> confirmPasswordReset(
        QString token, QString password, QString passwordConfirm, QString collection = usersCollection());

    QCoro::Task<RecordList> getList(QString collection, ListOptions options = {});
    QCoro::Task<values::Json> getOne(QString collection, QString id, QString expand = {});
    QCoro::Task<values::Json> create(QString collection, values::Json body);
    QCoro::Task<values::Json> update(QString collection, QString id, values::Json body);
    QCoro::Task<> remove(QString collection, QString id);

    // The address of a record's file; `token` is a file token for protected files.
    QUrl fileUrl(values::Json const& record, QString const& fileName, QString const& thumb = {},
        QString const& token = {}) const;

    // Ends every request in flight; later requests fail.
    void close();

    static QString usersCollection() { return QStringLiteral("users"); }

private:
    QUrl resolve(QString const& path, QUrlQuery const& query) const;
    bool sameOrigin(QUrl const& url) const;
    AuthResult saveAuthAnswer(values::Json const& answer, QUrl const& url);

    QUrl m_baseUrl;
    std::shared_ptr<AuthStore> m_authStore;
    ClientTimeouts m_timeouts;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_closed = false;
};

// The list page of a records answer; fails with RecordsError on a malformed page.
RecordList recordListFrom(values::Json const& answer, QUrl const& url);

} // namespace tessarin::records
