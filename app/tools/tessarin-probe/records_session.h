#pragma once

// The records session as the App sets it up at start, for the probe's families: the
// preferences of the data folder installed as the App's, the secret store over the same
// folder, and a state container whose session storage moves a session left in the
// preferences file into the secret store.

#include "app/core/storage/secrets/secret_store.h"
#include "app/platform/prefs/prefs.h"
#include "app/platform/state/state.h"
#include "app/shared/records/records_client.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace tessarin::probe {

// The secret store over the App's data folder, its key in the key file beside it.
std::shared_ptr<storage::SecretStore> probeSecretStore();

class RecordsSession {
public:
    // `overrides` are added to the session storage's own.
    explicit RecordsSession(std::vector<state::Override> overrides = {});
    ~RecordsSession();

    // The run's client once its stored session is restored and refreshed.
    QCoro::Task<std::shared_ptr<records::RecordsClient>> client();
    state::ProviderContainer& container() { return *m_container; }

private:
    std::shared_ptr<prefs::PreferencesStore> m_preferences;
    std::unique_ptr<state::ProviderContainer> m_container;
};

} // namespace tessarin::probe
