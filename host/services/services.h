#pragma once

// What the host executable offers the App and the desktop.
//
// Offers:
//   OpenWithBridge: the queue of files to open, with the repeat window and a bounded queue
//   SingleInstanceServer, single_instance::forward: one instance per user over a private socket
//   commandLineFiles, launchActivationToken: what a launch asks for
//   trashItem: the trash channel's work
//   attachHostChannels: "tessarin/open_with", "tessarin/open_with_events", "tessarin/trash"
//   PlatformServices: the registered platform services, in their fixed order
//   alignedButtonTop, CaptionButtonStrip: the window buttons in the App's caption bar

#include "host/services/caption_button_strip.h"
#include "host/services/caption_buttons.h"
#include "host/services/host_channels.h"
#include "host/services/launch_files.h"
#include "host/services/open_with_bridge.h"
#include "host/services/platform_services.h"
#include "host/services/single_instance.h"
#include "host/services/trash.h"
