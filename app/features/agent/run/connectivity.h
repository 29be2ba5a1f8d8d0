#pragma once

// Whether the network is reachable, so that a run that lost it waits for it to come back
// instead of spending its attempts. Every failure of the platform's service counts as
// online: a broken or missing service never holds a run back.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/platform/async/clock.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <vector>

namespace tessarin::agent::run {

// A listener registration; destroying it ends the registration.
class Subscription {
public:
    virtual ~Subscription() = default;
};

// The platform service that knows the current links: whether any of them is up, and changes.
class LinkStatusService {
public:
    virtual ~LinkStatusService() = default;
    // Whether any link other than "none" is up; an error text when the platform cannot say.
    virtual std::expected<bool, QString> anyLinkUp() = 0;
    // Calls `listener` on every change of anyLinkUp; an error text when changes cannot be followed.
    virtual std::expected<std::unique_ptr<Subscription>, QString> subscribe(std::function<void(bool)> listener) = 0;
};

// The service over QNetworkInformation: a link is up unless reachability is Disconnected, and
// when no backend can be loaded the answer is an error (which counts as online).
std::shared_ptr<LinkStatusService> qtLinkStatusService();

class AgentConnectivity {
public:
    virtual ~AgentConnectivity() = default;
    virtual QCoro::Task<bool> isOnline() = 0;
    // Every distinct change of being online, to every listener.
    virtual std::unique_ptr<Subscription> onOnlineChanged(std::function<void(bool)> listener) = 0;
    // True when the network is (back) up; false after two minutes or when cancelled.
    virtual QCoro::Task<bool> waitForOnline(agent_harness::CancelTokenPtr cancelToken) = 0;
};

// Made with std::make_shared: a wait keeps the instance alive through its timers.
class PlatformAgentConnectivity final : public AgentConnectivity,
                                        public std::enable_shared_from_this<PlatformAgentConnectivity> {
public:
    static constexpr std::chrono::milliseconds checkEvery { 2000 };
    static constexpr std::chrono::milliseconds giveUpAfter { 120'000 };

    PlatformAgentConnectivity(std::shared_ptr<LinkStatusService> links, async::Clock& clock = async::systemClock());
    ~PlatformAgentConnectivity() override;

    QCoro::Task<bool> isOnline() override;
    std::unique_ptr<Subscription> onOnlineChanged(std::function<void(bool)> listener) override;
    QCoro::Task<bool> waitForOnline(agent_harness::CancelTokenPtr cancelToken) override;

private:
    struct Broadcast;
    bool online();
    void ensureBroadcast();

    std::shared_ptr<LinkStatusService> m_links;
    async::Clock& m_clock;
    std::shared_ptr<Broadcast> m_broadcast;
};

// The process's one instance over the platform service, made on first use.
std::shared_ptr<AgentConnectivity> agentConnectivity();

} // namespace tessarin::agent::run
