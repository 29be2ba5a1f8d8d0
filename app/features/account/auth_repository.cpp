#include "app/features/account/auth_repository.h"

#include "app/platform/errors/errors.h"
#include "app/shared/records/oauth2.h"
#include "app/shared/records/realtime.h"
#include "app/shared/records/records_error.h"

#include <QTimer>

namespace tessarin::account {

QMetaObject::Connection AuthRepository::authStateChanges(QObject* context, UserListener listener)
{
    listener(currentUser());
    return connect(this, &AuthRepository::userChanged, context, std::move(listener));
}

PocketBaseAuthRepository::PocketBaseAuthRepository(std::shared_ptr<records::RecordsClient> client,
    std::shared_ptr<UrlLauncher> launcher, std::chrono::milliseconds oauthWait)
    : m_client(std::move(client))
    , m_launcher(std::move(launcher))
    , m_oauthWait(oauthWait)
{
    m_storeConnection = connect(&m_client->authStore(), &records::AuthStore::changed, this, [this] { emitCurrent(); });
}

PocketBaseAuthRepository::~PocketBaseAuthRepository() { dispose(); }

std::optional<AppUser> PocketBaseAuthRepository::currentUser() const
{
    auto const& record = m_client->authStore().record();
    if (!record)
        return std::nullopt;
    return AppUser::fromRecord(*record);
}

void PocketBaseAuthRepository::emitCurrent() { emitUser(currentUser()); }

void PocketBaseAuthRepository::emitUser(std::optional<AppUser> user)
{
    if (m_disposed)
        return;
    // Listeners hear of a change after the operation that made it has returned.
    QTimer::singleShot(0, this, [this, user = std::move(user)] {
        if (!m_disposed)
            Q_EMIT userChanged(user);
    });
}

records::Realtime& PocketBaseAuthRepository::realtime()
{
    if (!m_realtime)
        m_realtime = std::make_unique<records::Realtime>(*m_client);
    return *m_realtime;
}

QCoro::Task<AppUser> PocketBaseAuthRepository::signInWithEmailPassword(QString email, QString password)
{
    auto client = m_client;
    auto result = co_await client->authWithPassword(email.trimmed(), password);
    co_return AppUser::fromRecord(result.record);
}

QCoro::Task<AppUser> PocketBaseAuthRepository::signInWithOAuth2()
{
    auto client = m_client;
    auto launcher = m_launcher;
    records::OAuth2Options options;
    options.provider = QString::fromLatin1(oauthProvider);
    options.timeLimit = m_oauthWait;
    // A first-time account is created without showing its e-mail to other users.
    options.createData = values::Json { { "emailVisibility", false } };
    options.openUrl = [launcher, base = client->baseUrl()](QUrl const& url) {
        if (!launcher || !launcher->openUrl(url))
            throw records::RecordsError(0, {}, base, QStringLiteral("Could not launch ") + url.toString());
    };
    auto result = co_await records::authWithOAuth2(*client, realtime(), std::move(options));
    co_return AppUser::fromRecord(result.record);
}

QCoro::Task<AppUser> PocketBaseAuthRepository::signUpWithEmailPassword(QString email, QString name, QString password)
{
    auto client = m_client;
    values::Json body = values::Json::object();
    body["email"] = email.trimmed().toStdString();
    body["emailVisibility"] = false;
    body["name"] = name.trimmed().toStdString();
    body["verified"] = false;
    body["password"] = password.toStdString();
    body["passwordConfirm"] = password.toStdString();
    values::Json created = co_await client->create(records::RecordsClient::usersCollection(), std::move(body));
    co_await signInWithEmailPassword(email, password);
    co_return AppUser::fromRecord(created);
}

QCoro::Task<> PocketBaseAuthRepository::requestEmailVerification(QString email)
{
    auto client = m_client;
    co_await client->requestVerification(email.trimmed());
}

QCoro::Task<> PocketBaseAuthRepository::confirmEmailVerification(QString token)
{
    auto client = m_client;
    co_await client->confirmVerification(token);
}

QCoro::Task<> PocketBaseAuthRepository::requestPasswordReset(QString email)
{
    auto client = m_client;
    co_await client->requestPasswordReset(email.trimmed());
}

QCoro::Task<AppUser> PocketBaseAuthRepository::reload()
{
    auto client = m_client;
    auto user = currentUser();
    if (!user)
        throw errors::StateError(QStringLiteral("No user is currently signed in."));
    values::Json record = co_await client->getOne(records::RecordsClient::usersCollection(), user->id);
    client->authStore().save(client->authStore().token(), record);
    co_return AppUser::fromRecord(record);
}

QCoro::Task<> PocketBaseAuthRepository::signOut()
{
    m_client->authStore().clear();
    co_return;
}

QCoro::Task<AppUser> PocketBaseAuthRepository::updateName(QString name)
{
    auto client = m_client;
    auto user = currentUser();
    if (!user)
        throw errors::StateError(QStringLiteral("No user is currently signed in."));
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw errors::ArgumentError(QStringLiteral("Name cannot be empty"));
    if (trimmed.size() > maxNameLength)
        throw errors::ArgumentError(QStringLiteral("Name too long (max 40)"));
    QPointer<PocketBaseAuthRepository> self(this);
    values::Json body = values::Json::object();
    body["name"] = trimmed.toStdString();
    values::Json record = co_await client->update(records::RecordsClient::usersCollection(), user->id, std::move(body));
    client->authStore().save(client->authStore().token(), record);
    AppUser updated = AppUser::fromRecord(record);
    if (self)
        self->emitUser(updated);
    co_return updated;
}

QCoro::Task<> PocketBaseAuthRepository::deleteAccount()
{
    auto client = m_client;
    if (auto user = currentUser())
        co_await client->remove(records::RecordsClient::usersCollection(), user->id);
    client->authStore().clear();
}

void PocketBaseAuthRepository::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(m_storeConnection);
}

} // namespace tessarin::account
