#include "records_session.h"

#include "app/core/storage/secrets/secret_key_source.h"
#include "app/platform/async/async_lock.h"
#include "app/shared/records/records_providers.h"
#include "app/shared/records/session_move.h"

#include <QStandardPaths>

namespace tessarin::probe {

std::shared_ptr<storage::SecretStore> probeSecretStore()
{
    return std::make_shared<storage::FileSecretStore>(
        [] { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); },
        std::make_shared<storage::KeyFileSource>(storage::KeyringKeySource::defaultFallbackPath()),
        std::make_shared<async::AsyncLock>());
}

RecordsSession::RecordsSession(std::vector<state::Override> overrides)
    : m_preferences(prefs::PreferencesStore::openDefault())
{
    prefs::installAppPreferences(m_preferences);
    overrides.push_back(
        state::overrideWith(records::recordsSessionStorageProvider, [preferences = m_preferences](state::Ref&) {
            return records::movingFromPreferences(records::sessionStorageIn(probeSecretStore()), preferences);
        }));
    m_container = std::make_unique<state::ProviderContainer>(std::move(overrides));
}

RecordsSession::~RecordsSession()
{
    m_container.reset();
    prefs::installAppPreferences(nullptr);
}

QCoro::Task<std::shared_ptr<records::RecordsClient>> RecordsSession::client()
{
    auto client = co_await m_container->readFuture(records::pocketBaseProvider);
    co_return client;
}

} // namespace tessarin::probe
