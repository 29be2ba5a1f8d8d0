#pragma once

// The account as state: the repository over the records client, the signed-in user as a
// stream (`currentUserProvider`) and as a snapshot, and UserAuth, the notifier that screens
// watch and call to sign in, sign up, verify, reset and sign out. Failures reach the caller
// unchanged; screens show them through friendlyAuthError.

#include "app/features/account/app_user.h"
#include "app/features/account/auth_repository.h"
#include "app/features/account/url_launcher.h"
#include "app/platform/state/state.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>
#include <optional>

namespace tessarin::account {

// How OAuth2 sign-in opens the provider's page; tests and tools override it.
extern const state::Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider;
// How long OAuth2 sign-in waits for the browser step.
extern const state::Provider<std::chrono::milliseconds> oauthTimeLimitProvider;

// The repository over the client of pocketBaseProvider; reading it before the client is
// ready fails with a state error, and with the client's error when the client failed.
extern const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

class CurrentUser : public state::AsyncNotifier<std::optional<AppUser>>,
                    public std::enable_shared_from_this<CurrentUser> {
public:
    QCoro::Task<std::optional<AppUser>> build() override;

private:
    quint64 m_generation = 0;
};
extern const state::AsyncNotifierProvider<CurrentUser> currentUserProvider;
// The user currentUserProvider holds as data; none while it loads or after it failed.
extern const state::Provider<std::optional<AppUser>> currentUserSnapshotProvider;

class UserAuth : public state::AsyncNotifier<std::optional<AppUser>>, public std::enable_shared_from_this<UserAuth> {
public:
    QCoro::Task<std::optional<AppUser>> build() override;

    QCoro::Task<> signInWithEmailPassword(QString email, QString password);
    QCoro::Task<> signInWithGoogle();
    QCoro::Task<> signUpWithEmailPassword(QString email, QString name, QString password);
    QCoro::Task<> verifyEmail(QString token);
    QCoro::Task<> resendVerificationEmail();
    QCoro::Task<> sendPasswordResetEmail(QString email);
    QCoro::Task<> logOut();

private:
    std::shared_ptr<AuthRepository> repository();
    void invalidateAfterSuccess();

    quint64 m_generation = 0;
};
extern const state::AsyncNotifierProvider<UserAuth> userAuthProvider;

// The professional account's state: there is no such account yet, so it always holds no user.
class UserProAuth : public state::AsyncNotifier<std::optional<AppUser>> {
public:
    QCoro::Task<std::optional<AppUser>> build() override { co_return std::nullopt; }
};
extern const state::AsyncNotifierProvider<UserProAuth> userProAuthProvider;

} // namespace tessarin::account
