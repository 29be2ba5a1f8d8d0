#include "app/core/storage/secrets/secret_keys.h"
#include "app/core/storage/secrets/secret_store.h"
#include "app/platform/errors/errors.h"
#include "app/platform/prefs/preferences_store.h"

#include <QStandardPaths>

namespace tessarin::storage {

namespace {

    void logSkipped(std::exception_ptr const& error)
    {
        qCWarning(lcSecrets) << "Secret migration skipped a key:" << errors::errorText(error);
    }

} // namespace

MigratingSecretStore::MigratingSecretStore(std::shared_ptr<SecretStore> files,
    std::shared_ptr<prefs::PreferencesStore> preferences, std::vector<std::shared_ptr<LegacySecretSource>> sources)
    : m_files(std::move(files))
    , m_preferences(std::move(preferences))
    , m_sources(std::move(sources))
    , m_migration([this]() -> QCoro::Task<> { return migrateLegacySecrets(); })
{
}

QCoro::Task<> MigratingSecretStore::migrateLegacySecrets()
{
    bool const alreadyDone = m_preferences->getBool(QString::fromLatin1(migratedPreference)).value_or(false);
    if (alreadyDone)
        co_return;
    try {
        QStringList const keys = knownSecretKeys(*m_preferences);
        for (auto const& key : keys) {
            for (auto const& source : m_sources) {
                std::optional<QString> value;
                std::exception_ptr failure;
                try {
                    value = co_await source->read(key);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (failure) {
                    logSkipped(failure);
                    continue;
                }
                if (!value || value->isEmpty())
                    continue;
                try {
                    co_await m_files->write(key, *value);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (!failure) {
                    // Only a value safely in the file is removed from the keychain.
                    try {
                        co_await source->remove(key);
                    } catch (...) {
                        failure = std::current_exception();
                    }
                }
                if (failure)
                    logSkipped(failure);
                break;
            }
        }
        co_await m_preferences->setBool(QString::fromLatin1(migratedPreference), true);
    } catch (...) {
        // The flag stays unset, so the next start tries again; the file keeps serving.
        qCWarning(lcSecrets) << "Secret migration failed:" << errors::errorText(std::current_exception());
    }
}

QCoro::Task<std::optional<QString>> MigratingSecretStore::read(QString key)
{
    co_await m_migration.get();
    co_return co_await m_files->read(key);
}

QCoro::Task<> MigratingSecretStore::write(QString key, QString value)
{
    co_await m_migration.get();
    co_await m_files->write(key, value);
}

QCoro::Task<> MigratingSecretStore::remove(QString key)
{
    co_await m_migration.get();
    co_await m_files->remove(key);
}

std::shared_ptr<SecretStore> createSecretStore(std::shared_ptr<prefs::PreferencesStore> preferences)
{
    auto files = std::make_shared<FileSecretStore>(
        [] { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); },
        std::make_shared<KeyringKeySource>(KeyringKeySource::defaultFallbackPath()),
        std::make_shared<async::AsyncLock>());
    return std::make_shared<MigratingSecretStore>(
        std::move(files), std::move(preferences), std::vector<std::shared_ptr<LegacySecretSource>> {});
}

} // namespace tessarin::storage
