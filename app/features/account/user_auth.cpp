#include "app/features/account/user_auth.h"

#include "app/platform/errors/errors.h"
#include "app/shared/records/records_providers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAccount, "tessarin.account")

namespace tessarin::account {

namespace {

    // Calls `onChange` for every change of the user after the current one, until the provider
    // of `ref` rebuilds or goes away.
    void followLaterChanges(state::Ref& ref, AuthRepository& repository, UserListener onChange)
    {
        auto* context = new QObject;
        bool first = true;
        repository.authStateChanges(context, [first, onChange = std::move(onChange)](auto const& user) mutable {
            if (std::exchange(first, false))
                return;
            onChange(user);
        });
        ref.onDispose([context] { delete context; });
    }

    // Logs a failed account operation. Errors of the records client carry neither passwords
    // nor tokens, so their text is safe to log.
    void logFailure(char const* what, std::exception_ptr const& error)
    {
        qCDebug(lcAccount).noquote() << QString::fromLatin1(what) + errors::errorText(error);
    }

} // namespace

const state::Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider(
    QStringLiteral("urlLauncherProvider"), [](state::Ref&) { return desktopUrlLauncher(); },
    state::Lifetime::KeepAlive);

const state::Provider<std::chrono::milliseconds> oauthTimeLimitProvider(
    QStringLiteral("oauthTimeLimitProvider"),
    [](state::Ref&) { return std::chrono::milliseconds(PocketBaseAuthRepository::oauthTimeLimit); },
    state::Lifetime::KeepAlive);

const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    QStringLiteral("authRepositoryProvider"),
    [](state::Ref& ref) -> std::shared_ptr<AuthRepository> {
        auto client = ref.watch(records::pocketBaseProvider);
        if (client.hasError() && !client.isLoading())
            std::rethrow_exception(client.error());
        if (!client.isData())
            throw errors::StateError(QStringLiteral("The records backend client is not ready yet"));
        std::shared_ptr<AuthRepository> repository(
            new PocketBaseAuthRepository(
                *client.valueOrNull(), ref.watch(urlLauncherProvider), ref.watch(oauthTimeLimitProvider)),
            [](AuthRepository* r) {
                r->dispose();
                r->deleteLater();
            });
        ref.onDispose([weak = std::weak_ptr(repository)] {
            if (auto r = weak.lock())
                r->dispose();
        });
        return repository;
    },
    state::Lifetime::KeepAlive);

QCoro::Task<std::optional<AppUser>> CurrentUser::build()
{
    auto self = shared_from_this();
    quint64 generation = ++m_generation;
    co_await ref().watchFuture(records::pocketBaseProvider);
    if (!mounted() || generation != m_generation)
        co_return std::nullopt;
    auto repository = ref().watch(authRepositoryProvider);
    std::weak_ptr<CurrentUser> weak = self;
    followLaterChanges(ref(), *repository, [weak, generation](std::optional<AppUser> const& user) {
        auto notifier = weak.lock();
        if (notifier && notifier->mounted() && notifier->m_generation == generation)
            notifier->setState(state::AsyncValue<std::optional<AppUser>>::data(user));
    });
    co_return repository->currentUser();
}

const state::AsyncNotifierProvider<CurrentUser> currentUserProvider(
    QStringLiteral("currentUserProvider"), state::Lifetime::KeepAlive);

const state::Provider<std::optional<AppUser>> currentUserSnapshotProvider(
    QStringLiteral("currentUserSnapshotProvider"),
    [](state::Ref& ref) -> std::optional<AppUser> {
        auto value = ref.watch(currentUserProvider);
        if (!value.isData())
            return std::nullopt;
        return *value.valueOrNull();
    },
    state::Lifetime::KeepAlive);

QCoro::Task<std::optional<AppUser>> UserAuth::build()
{
    auto self = shared_from_this();
    quint64 generation = ++m_generation;
    co_await ref().watchFuture(records::pocketBaseProvider);
    if (!mounted() || generation != m_generation)
        co_return std::nullopt;
    auto repository = ref().watch(authRepositoryProvider);
    std::weak_ptr<UserAuth> weak = self;
    followLaterChanges(ref(), *repository, [weak, generation](std::optional<AppUser> const&) {
        auto notifier = weak.lock();
        if (notifier && notifier->mounted() && notifier->m_generation == generation)
            notifier->ref().invalidateSelf();
    });
    // Without a user in the store, the first value of a fresh subscription is the user now.
    co_return repository->currentUser();
}

std::shared_ptr<AuthRepository> UserAuth::repository() { return ref().read(authRepositoryProvider); }

void UserAuth::invalidateAfterSuccess()
{
    if (mounted())
        ref().invalidateSelf();
}

QCoro::Task<> UserAuth::signInWithEmailPassword(QString email, QString password)
{
    auto self = shared_from_this();
    auto repo = repository();
    try {
        co_await repo->signInWithEmailPassword(std::move(email), std::move(password));
    } catch (...) {
        logFailure("Email sign-in failed: ", std::current_exception());
        throw;
    }
    invalidateAfterSuccess();
}

QCoro::Task<> UserAuth::signInWithGoogle()
{
    auto self = shared_from_this();
    auto repo = repository();
    try {
        co_await repo->signInWithOAuth2();
    } catch (...) {
        auto error = std::current_exception();
        // A sign-in the user cancelled is not a failure worth a log line.
        if (!errors::errorText(error).toLower().contains(QStringLiteral("cancel")))
            logFailure("Google sign-in failed: ", error);
        throw;
    }
    invalidateAfterSuccess();
}

QCoro::Task<> UserAuth::signUpWithEmailPassword(QString email, QString name, QString password)
{
    auto self = shared_from_this();
    auto repo = repository();
    try {
        co_await repo->signUpWithEmailPassword(std::move(email), std::move(name), std::move(password));
    } catch (...) {
        logFailure("Email sign-up failed: ", std::current_exception());
        throw;
    }
    invalidateAfterSuccess();
}

QCoro::Task<> UserAuth::verifyEmail(QString token)
{
    auto self = shared_from_this();
    auto repo = repository();
    try {
        co_await repo->confirmEmailVerification(std::move(token));
        co_await repo->reload();
    } catch (...) {
        logFailure("Email verification failed: ", std::current_exception());
        throw;
    }
    invalidateAfterSuccess();
}

QCoro::Task<> UserAuth::resendVerificationEmail()
{
    auto self = shared_from_this();
    auto repo = repository();
    auto user = repo->currentUser();
    if (!user)
        throw errors::AppException(QStringLiteral("Not authenticated"));
    std::exception_ptr failure;
    try {
        co_await repo->requestEmailVerification(user->email);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw errors::AppException(
            QStringLiteral("Failed to resend verification email: ") + errors::errorText(failure));
}

QCoro::Task<> UserAuth::sendPasswordResetEmail(QString email)
{
    auto self = shared_from_this();
    auto repo = repository();
    std::exception_ptr failure;
    try {
        co_await repo->requestPasswordReset(std::move(email));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw errors::AppException(QStringLiteral("Failed to send reset email: ") + errors::errorText(failure));
}

QCoro::Task<> UserAuth::logOut()
{
    auto self = shared_from_this();
    co_await repository()->signOut();
    invalidateAfterSuccess();
}

const state::AsyncNotifierProvider<UserAuth> userAuthProvider(
    QStringLiteral("userAuthProvider"), state::Lifetime::KeepAlive);

const state::AsyncNotifierProvider<UserProAuth> userProAuthProvider(QStringLiteral("userProAuthProvider"));

} // namespace tessarin::account
