#pragma once

// Shared value types of the App: DateTime, ordered JSON helpers, logging categories.

#include "app/platform/values/date_time.h"
#include "app/platform/values/json.h"
#include "app/platform/values/logging.h"
