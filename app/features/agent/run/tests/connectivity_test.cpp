#include "app/features/agent/run/connectivity.h"

#include "app/platform/async/manual_clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent::run;
using namespace std::chrono_literals;

namespace {

class FakeLinks final : public LinkStatusService {
public:
    std::expected<bool, QString> anyLinkUp() override
    {
        ++checks;
        if (failing)
            return std::unexpected(QStringLiteral("broken"));
        return up;
    }

    std::expected<std::unique_ptr<Subscription>, QString> subscribe(std::function<void(bool)> listener) override
    {
        if (!canSubscribe)
            return std::unexpected(QStringLiteral("no stream"));
        this->listener = std::move(listener);
        return std::unique_ptr<Subscription>(new Subscription);
    }

    bool up = false;
    bool failing = false;
    bool canSubscribe = true;
    int checks = 0;
    std::function<void(bool)> listener;
};

struct WaitProbe {
    std::optional<bool> result;
};

QCoro::Task<> waitInto(std::shared_ptr<PlatformAgentConnectivity> connectivity, agent_harness::CancelTokenPtr token,
    std::shared_ptr<WaitProbe> probe)
{
    probe->result = co_await connectivity->waitForOnline(token);
}

class Connectivity : public ::testing::Test {
protected:
    std::shared_ptr<WaitProbe> start(agent_harness::CancelTokenPtr token = nullptr)
    {
        auto probe = std::make_shared<WaitProbe>();
        waitInto(connectivity, std::move(token), probe);
        return probe;
    }
    void settle() { QCoreApplication::processEvents(); }

    std::shared_ptr<FakeLinks> links = std::make_shared<FakeLinks>();
    async::ManualClock clock;
    std::shared_ptr<PlatformAgentConnectivity> connectivity = std::make_shared<PlatformAgentConnectivity>(links, clock);
};

TEST_F(Connectivity, OnlineAtOnceAndFailuresCountAsOnline)
{
    links->up = true;
    EXPECT_EQ(start()->result, true);
    links->up = false;
    links->failing = true;
    EXPECT_EQ(start()->result, true);
}

TEST_F(Connectivity, AChangeToOnlineEndsTheWait)
{
    auto probe = start();
    EXPECT_FALSE(probe->result);
    links->listener(false);
    EXPECT_FALSE(probe->result);
    links->listener(true);
    EXPECT_EQ(probe->result, true);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(Connectivity, ThePeriodicCheckNoticesTheNetworkWithoutAnyChange)
{
    auto probe = start();
    clock.advance(2s);
    EXPECT_FALSE(probe->result);
    links->up = true;
    clock.advance(1999ms);
    EXPECT_FALSE(probe->result);
    clock.advance(1ms);
    EXPECT_EQ(probe->result, true);
}

TEST_F(Connectivity, GivesUpAfterTwoMinutes)
{
    auto probe = start();
    clock.advance(119s);
    EXPECT_FALSE(probe->result);
    clock.advance(1s);
    EXPECT_EQ(probe->result, false);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(Connectivity, CancellationEndsTheWaitAfterOneMoreCheck)
{
    agent_harness::CancelTokenSource source;
    source.cancel();
    int const before = links->checks;
    auto probe = start(source.token());
    EXPECT_EQ(probe->result, false);
    EXPECT_EQ(links->checks, before + 2); // the first check and the one after the false result

    agent_harness::CancelTokenSource later;
    probe = start(later.token());
    later.cancel();
    settle();
    EXPECT_EQ(probe->result, false);

    // The extra check after a false result can still find the network back.
    agent_harness::CancelTokenSource third;
    probe = start(third.token());
    links->up = true;
    third.cancel();
    settle();
    EXPECT_EQ(probe->result, true);
}

TEST_F(Connectivity, ChangesAreBroadcastWithoutRepeatsAndAStreamlessPlatformSaysOnline)
{
    std::vector<bool> seen;
    auto first = connectivity->onOnlineChanged([&](bool v) { seen.push_back(v); });
    auto second = connectivity->onOnlineChanged([&](bool v) { seen.push_back(!v); });
    links->listener(false);
    links->listener(false);
    second.reset();
    links->listener(true);
    EXPECT_EQ(seen, (std::vector<bool> { false, true, true }));

    auto streamless = std::make_shared<FakeLinks>();
    streamless->canSubscribe = false;
    auto other = std::make_shared<PlatformAgentConnectivity>(streamless, clock);
    auto probe = std::make_shared<WaitProbe>();
    waitInto(other, nullptr, probe);
    settle();
    EXPECT_EQ(probe->result, true);
}

} // namespace
