#pragma once

// The preferences store and the owned-file helpers it writes with.

#include "app/platform/files/owned_file.h"
#include "app/platform/prefs/preferences_store.h"
