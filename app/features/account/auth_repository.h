#pragma once

// The account repository: everything about the signed-in user that the App asks of the
// records backend. Screens do not call it; they go through UserAuth (user_auth.h).

#include "app/features/account/app_user.h"
#include "app/features/account/url_launcher.h"
#include "app/shared/records/records_client.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin::records {
class Realtime;
}

namespace tessarin::account {

using UserListener = std::function<void(std::optional<AppUser> const&)>;

class AuthRepository : public QObject {
    Q_OBJECT
public:
    ~AuthRepository() override = default;

    virtual std::optional<AppUser> currentUser() const = 0;
    // Calls `listener` at once with the current user, then, on later turns of the event loop,
    // with the user after every change of the session, until `context` goes or the returned
    // connection is dropped.
    QMetaObject::Connection authStateChanges(QObject* context, UserListener listener);

    virtual QCoro::Task<AppUser> signInWithEmailPassword(QString email, QString password) = 0;
    virtual QCoro::Task<AppUser> signInWithOAuth2() = 0;
    virtual QCoro::Task<AppUser> signUpWithEmailPassword(QString email, QString name, QString password) = 0;
    virtual QCoro::Task<> requestEmailVerification(QString email) = 0;
    virtual QCoro::Task<> confirmEmailVerification(QString token) = 0;
    virtual QCoro::Task<> requestPasswordReset(QString email) = 0;
    virtual QCoro::Task<AppUser> reload() = 0;
    virtual QCoro::Task<> signOut() = 0;
    virtual QCoro::Task<AppUser> updateName(QString name) = 0;
    virtual QCoro::Task<> deleteAccount() = 0;
    // Stops following the session; no listener is called afterwards.
    virtual void dispose() = 0;

Q_SIGNALS:
    // The broadcast of the user after a change; delivered on a later turn of the event loop.
    void userChanged(std::optional<tessarin::account::AppUser> const& user);
};

class PocketBaseAuthRepository : public AuthRepository {
    Q_OBJECT
public:
    // The OAuth2 provider the App signs in with, and how long the browser step may take.
    static constexpr char const* oauthProvider = "google";
    static constexpr std::chrono::minutes oauthTimeLimit { 5 };

    PocketBaseAuthRepository(std::shared_ptr<records::RecordsClient> client, std::shared_ptr<UrlLauncher> launcher,
        std::chrono::milliseconds oauthWait = oauthTimeLimit);
    ~PocketBaseAuthRepository() override;

    std::optional<AppUser> currentUser() const override;
    QCoro::Task<AppUser> signInWithEmailPassword(QString email, QString password) override;
    QCoro::Task<AppUser> signInWithOAuth2() override;
    QCoro::Task<AppUser> signUpWithEmailPassword(QString email, QString name, QString password) override;
    QCoro::Task<> requestEmailVerification(QString email) override;
    QCoro::Task<> confirmEmailVerification(QString token) override;
    QCoro::Task<> requestPasswordReset(QString email) override;
    QCoro::Task<AppUser> reload() override;
    QCoro::Task<> signOut() override;
    QCoro::Task<AppUser> updateName(QString name) override;
    QCoro::Task<> deleteAccount() override;
    void dispose() override;

    // Longest display name, in UTF-16 units.
    static constexpr qsizetype maxNameLength = 40;

private:
    void emitCurrent();
    void emitUser(std::optional<AppUser> user);
    records::Realtime& realtime();

    std::shared_ptr<records::RecordsClient> m_client;
    std::shared_ptr<UrlLauncher> m_launcher;
    std::chrono::milliseconds m_oauthWait;
    std::unique_ptr<records::Realtime> m_realtime;
    QMetaObject::Connection m_storeConnection;
    bool m_disposed = false;
};

} // namespace tessarin::account
