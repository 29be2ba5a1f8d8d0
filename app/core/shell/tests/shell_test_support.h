#pragma once
// What the shell's tests share: a provider container like the application's.

#include "app/core/shell/shell.h"
#include "app/core/shell/standins/standin_views.h"
#include "app/platform/prefs/preferences_store.h"

#include <memory>

namespace shell_test {

using namespace tessarin;

// A container like the application's: an in-memory preferences store (optionally with the
// onboarding guide finished) and the environment of this build.
inline std::unique_ptr<state::ProviderContainer> makeContainer(
    std::shared_ptr<prefs::PreferencesStore> store = prefs::PreferencesStore::inMemory(),
    std::shared_ptr<shell::ShellEnvironment> environment = shell::standins::makeStandinEnvironment())
{
    return std::make_unique<state::ProviderContainer>(std::vector<state::Override> {
        state::overrideWithValue(shell::appPreferencesProvider, store),
        state::overrideWithValue(shell::shellEnvironmentProvider, environment),
    });
}

inline std::shared_ptr<prefs::PreferencesStore> storeWithOnboarding(bool completed)
{
    auto store = prefs::PreferencesStore::inMemory();
    if (completed)
        store->setBool(QString::fromLatin1(shell::kOnboardingCompletedKey), true);
    return store;
}

}
