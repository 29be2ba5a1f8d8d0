#pragma once

// The in-window overlay layer: modal dialogs and bottom sheets with a scrim and barrier-tap
// dismissal in a stack of named routes, and one transient message at a time.

#include "app/platform/overlay/message_bar.h"
#include "app/platform/overlay/overlay_host.h"
#include "app/platform/overlay/overlay_route.h"
