#pragma once

// The application's one preferences store and the single way to reach it.
//
// Start-up loads the store once and installs it here. From then on code in the state
// container reads it through appPreferencesProvider, and synchronous readers outside any
// container (the backend token reader) through pbTokenPreferences(); both answer the same
// instance, because there is only this one place that holds it. Tests override the provider
// with a store of their own.

#include "app/platform/state/state.h"

#include <memory>

namespace tessarin::prefs {

class PreferencesStore;

// Makes the store the application's preferences; start-up calls it once, before the
// interface starts. A null store uninstalls (tests use that to restore the first state).
void installAppPreferences(std::shared_ptr<PreferencesStore> store);

// The installed store, or null before start-up installed one.
std::shared_ptr<PreferencesStore> pbTokenPreferences();

// Answers the installed store; reading it before start-up installed one fails, since a
// second store on the same file would lose writes.
extern const state::Provider<std::shared_ptr<PreferencesStore>> appPreferencesProvider;

} // namespace tessarin::prefs
