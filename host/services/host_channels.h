#pragma once
// The platform channels the host answers for the App: open-with and trash.

#include <QString>

namespace tessarin::channels {
class ChannelMessenger;
}

namespace tessarin::host {

class OpenWithBridge;

inline constexpr char kOpenWithChannel[] = "tessarin/open_with";
inline constexpr char kOpenWithEventsChannel[] = "tessarin/open_with_events";
inline constexpr char kTrashChannel[] = "tessarin/trash";

// Answers the App's open-with channels from the bridge ("takeInitialFiles", and one event
// per batch while the App listens) and the trash channel ("trash"). Other method names get
// the not-implemented answer. The handlers hold the bridge weakly: once it is gone,
// "takeInitialFiles" answers an empty list.
void attachHostChannels(channels::ChannelMessenger& messenger, OpenWithBridge* bridge);

}
