#pragma once

// The preferences store, the owned-file helpers it writes with, and the application's one
// installed store with its provider (appPreferencesProvider, pbTokenPreferences).

#include "app/platform/files/owned_file.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"
