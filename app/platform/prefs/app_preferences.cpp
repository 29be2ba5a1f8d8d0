#include "app/platform/prefs/app_preferences.h"

#include "app/platform/prefs/preferences_store.h"

#include <stdexcept>

namespace tessarin::prefs {

namespace {
    // Set and read on the UI thread only: start-up installs it before any reader runs.
    std::shared_ptr<PreferencesStore>& installedStore()
    {
        static std::shared_ptr<PreferencesStore> store;
        return store;
    }
} // namespace

void installAppPreferences(std::shared_ptr<PreferencesStore> store) { installedStore() = std::move(store); }

std::shared_ptr<PreferencesStore> pbTokenPreferences() { return installedStore(); }

const state::Provider<std::shared_ptr<PreferencesStore>> appPreferencesProvider(
    QStringLiteral("appPreferencesProvider"),
    [](state::Ref&) -> std::shared_ptr<PreferencesStore> {
        if (auto store = installedStore())
            return store;
        throw std::logic_error("appPreferencesProvider is only available with the store loaded at start-up");
    },
    state::Lifetime::KeepAlive);

} // namespace tessarin::prefs
