#pragma once
// The open-with bridge over the host's two platform channels.

#include "app/core/open_with/open_with_service.h"

#include <memory>

namespace tessarin::channels {
class ChannelMessenger;
class EventSubscription;
}

namespace tessarin::open_with {

inline constexpr char kOpenWithChannel[] = "tessarin/open_with";
inline constexpr char kOpenWithEventsChannel[] = "tessarin/open_with_events";

// The open-with bridge over the host's two channels: "takeInitialFiles" on the method
// channel, and one event per later batch on the event channel.
class ChannelOpenWithBridge : public PlatformOpenWithBridge {
    Q_OBJECT
public:
    explicit ChannelOpenWithBridge(channels::ChannelMessenger& messenger, QObject* parent = nullptr);
    ~ChannelOpenWithBridge() override;

    QCoro::Task<OpenWithBatch> takeInitial() override;
    void subscribe() override;

private:
    void deliver(QVariant const& value);

    channels::ChannelMessenger& m_messenger;
    std::unique_ptr<channels::EventSubscription> m_subscription;
};

// Made by start-up on the process's messenger.
std::unique_ptr<PlatformOpenWithBridge> createOpenWithBridge(QObject* parent = nullptr);

}
