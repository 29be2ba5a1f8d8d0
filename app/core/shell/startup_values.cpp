#include "app/core/shell/startup_values.h"

#include "app/platform/prefs/preferences_store.h"

namespace tessarin::shell {

bool desktopWindowReady = false;
std::shared_ptr<prefs::PreferencesStore> pbTokenPreferences;

}
