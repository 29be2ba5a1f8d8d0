#pragma once
// Values that start-up sets once and the rest of the App only reads.

#include <chrono>
#include <memory>
#include <optional>

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::shell {

// Values that start-up sets once, before the root view exists, and that are only read
// afterwards, synchronously, from the UI thread.

// True once the desktop window has been set up; the scaffold's resize border and the
// document editor's full-screen command ask it first.
extern bool desktopWindowReady;

// The loaded preferences store, so the backend token can be read synchronously.
extern std::shared_ptr<prefs::PreferencesStore> pbTokenPreferences;

// Start-up sets a 30-second connect timeout: a provider that accepts no connection in that
// time will not answer, and users should not wait the clients' three minutes to learn it.
inline constexpr std::chrono::seconds kStartupConnectTimeout { 30 };

}
