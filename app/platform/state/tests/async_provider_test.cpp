#include "app/platform/state/state.h"
#include "gate.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

using namespace tessarin::state;

namespace {

Gate<int> gate;
int builds = 0;

inline const AsyncProvider<int> remoteProvider(
    "remoteProvider",
    [](Ref&) -> QCoro::Task<int> {
        ++builds;
        int v = co_await gate.wait();
        co_return v;
    },
    Lifetime::KeepAlive);

class AsyncProviders : public ::testing::Test {
protected:
    void SetUp() override
    {
        gate.reset();
        builds = 0;
    }
};

TEST_F(AsyncProviders, LoadingThenDataThenErrorKeepingThePreviousData)
{
    ProviderContainer container;
    std::vector<AsyncValue<int>> seen;
    auto sub = container.listen(
        remoteProvider, [&](AsyncValue<int> const*, AsyncValue<int> const& v) { seen.push_back(v); },
        FireImmediately::Yes);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].isLoading());
    EXPECT_FALSE(seen[0].hasValue());

    gate.open(41);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].isData());
    EXPECT_EQ(seen[1].requireValue(), 41);

    // Reloading keeps showing 41 while loading.
    gate.reset();
    container.invalidate(remoteProvider);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[2].isLoading());
    ASSERT_TRUE(seen[2].hasValue());
    EXPECT_EQ(*seen[2].valueOrNull(), 41);

    // A failed reload reports the error and still carries 41.
    gate.fail("backend unreachable");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[3].isLoading());
    EXPECT_TRUE(seen[3].hasError());
    EXPECT_EQ(seen[3].errorText(), "backend unreachable");
    EXPECT_EQ(*seen[3].valueOrNull(), 41);
    QString shown = seen[3].when([](int v) { return QString::number(v); },
        [](std::exception_ptr const&) { return QStringLiteral("error"); }, [] { return QStringLiteral("loading"); });
    EXPECT_EQ(shown, "error");
}

TEST_F(AsyncProviders, AResultOfASupersededBuildIsDropped)
{
    ProviderContainer container;
    std::vector<int> data;
    auto sub = container.listen(remoteProvider, [&](AsyncValue<int> const*, AsyncValue<int> const& v) {
        if (v.isData())
            data.push_back(v.requireValue());
    });
    Gate<int> first = gate;
    gate.reset();
    container.invalidate(remoteProvider); // second build waits on the new gate
    EXPECT_EQ(builds, 2);
    first.open(1);
    EXPECT_TRUE(data.empty());
    gate.open(2);
    EXPECT_THAT(data, ::testing::ElementsAre(2));
}

QCoro::Task<void> awaitInto(ProviderContainer& container, std::optional<int>& out, QString& error)
{
    try {
        out = co_await container.readFuture(remoteProvider);
    } catch (std::exception const& e) {
        error = QString::fromUtf8(e.what());
    }
}

TEST_F(AsyncProviders, ReadFutureWaitsForDataAndFailsWhenTheContainerGoes)
{
    std::optional<int> out;
    QString error;
    {
        ProviderContainer container;
        auto task = awaitInto(container, out, error);
        EXPECT_FALSE(out);
        gate.open(9);
        EXPECT_EQ(out, 9);
    }
    gate.reset();
    out.reset();
    {
        ProviderContainer container;
        auto task = awaitInto(container, out, error);
    }
    EXPECT_FALSE(out);
    EXPECT_THAT(error.toStdString(), ::testing::HasSubstr("disposed"));
    gate.open(3); // the orphaned build finishes into nothing
}

// An async notifier that uses its ref after a wait: disposal in between must not crash.
Gate<int> slowGate;
int afterWait = 0;
class Follow : public AsyncNotifier<bool> {
public:
    explicit Follow(QString id)
        : m_id(std::move(id))
    {
    }
    QCoro::Task<bool> build() override
    {
        int v = co_await slowGate.wait();
        ++afterWait;
        ref().onDispose([] {}); // throws once disposed; the result is dropped
        co_return v > 0;
    }
    void setFollowing(bool f) { setState(AsyncValue<bool>::data(f)); }

private:
    QString m_id;
};
inline const ProviderFamily<QString, AsyncNotifierProvider<Follow>> followFamily("entityFollowStateProvider",
    Lifetime::AutoDispose, [](QString const& id) { return [id] { return std::make_unique<Follow>(id); }; });

TEST(AsyncNotifiers, SetStateWinsOverARunningBuildAndDisposalMidBuildIsSafe)
{
    slowGate.reset();
    afterWait = 0;
    ProviderContainer container;
    {
        std::vector<bool> seen;
        auto sub = container.listen(
            followFamily(QStringLiteral("e1")), [&](AsyncValue<bool> const*, AsyncValue<bool> const& v) {
                if (v.isData())
                    seen.push_back(v.requireValue());
            });
        container.notifier(followFamily(QStringLiteral("e1"))).setFollowing(true);
        slowGate.open(0);
        EXPECT_THAT(seen, ::testing::ElementsAre(true));
        EXPECT_EQ(container.read(followFamily(QStringLiteral("e1"))).requireValue(), true);
    }

    slowGate.reset();
    afterWait = 0;
    {
        auto sub = container.listen(
            followFamily(QStringLiteral("e2")), [](AsyncValue<bool> const*, AsyncValue<bool> const&) {});
    }
    container.disposeUnused();
    EXPECT_FALSE(container.exists(followFamily(QStringLiteral("e2"))));
    slowGate.open(1);
    // The build of e2 resumed after its state was gone: its ref refused, nothing crashed.
    EXPECT_EQ(afterWait, 1);
}

inline const AsyncProvider<int> plusOneProvider("plusOneProvider", [](Ref& ref) -> QCoro::Task<int> {
    int base = co_await ref.watchFuture(remoteProvider);
    co_return base + 1;
});

TEST_F(AsyncProviders, AnAsyncProviderWaitingOnAnotherFollowsItsChanges)
{
    ProviderContainer container;
    std::vector<int> data;
    auto sub = container.listen(plusOneProvider, [&](AsyncValue<int> const*, AsyncValue<int> const& v) {
        if (v.isData())
            data.push_back(v.requireValue());
    });
    gate.open(1);
    gate.reset();
    container.invalidate(remoteProvider);
    gate.open(10);
    EXPECT_THAT(data, ::testing::ElementsAre(2, 11));
}

// Builds whose result is at hand before they return: an override with a fixed value, a
// database answer that came back before its continuation was attached.
int atHand = 0;
bool atHandFails = false;
inline const AsyncProvider<int> atHandProvider("atHandProvider", [](Ref&) -> QCoro::Task<int> {
    if (atHandFails)
        throw std::runtime_error("refused at once");
    co_return atHand;
});

class SettledAtOnce : public ::testing::Test {
protected:
    void SetUp() override
    {
        atHand = 5;
        atHandFails = false;
    }

    struct Seen {
        std::optional<AsyncValue<int>> previous;
        AsyncValue<int> next;
    };
};

TEST_F(SettledAtOnce, TheResultReachesListenersAttachedAfterTheBuild)
{
    for (auto fire : { FireImmediately::No, FireImmediately::Yes }) {
        SCOPED_TRACE(fire == FireImmediately::Yes ? "fire immediately" : "changes only");
        ProviderContainer container;
        std::vector<Seen> seen;
        auto sub = container.listen(
            atHandProvider,
            [&](AsyncValue<int> const* previous, AsyncValue<int> const& next) {
                seen.push_back({ previous ? std::optional(*previous) : std::nullopt, next });
            },
            fire);
        // Until the event loop turns, the provider is loading, whether or not its value was at hand.
        EXPECT_TRUE(container.read(atHandProvider).isLoading());
        std::size_t const before = fire == FireImmediately::Yes ? 1u : 0u;
        ASSERT_EQ(seen.size(), before);
        QCoreApplication::processEvents();

        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_TRUE(seen.back().next.isData());
        EXPECT_EQ(seen.back().next.requireValue(), 5);
        ASSERT_TRUE(seen.back().previous);
        EXPECT_TRUE(seen.back().previous->isLoading());
        EXPECT_EQ(container.read(atHandProvider).requireValue(), 5);
    }
}

TEST_F(SettledAtOnce, AFailureReachesListenersAndARecoveryReplacesIt)
{
    atHandFails = true;
    ProviderContainer container;
    std::vector<AsyncValue<int>> seen;
    auto sub = container.listen(
        atHandProvider, [&](AsyncValue<int> const*, AsyncValue<int> const& v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].hasError());
    EXPECT_EQ(seen[0].errorText(), "refused at once");

    // A reload whose value is at hand is reported as soon as it is recorded.
    atHandFails = false;
    atHand = 6;
    container.invalidate(atHandProvider);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen.back().isData());
    EXPECT_EQ(seen.back().requireValue(), 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.back().requireValue(), 6);
}

QCoro::Task<void> readAtHandInto(ProviderContainer& container, std::optional<int>& out)
{
    out = co_await container.readFuture(atHandProvider);
}

TEST_F(SettledAtOnce, ReadFutureGetsTheResultOnTheNextTurn)
{
    ProviderContainer container;
    std::optional<int> out;
    auto task = readAtHandInto(container, out);
    QCoreApplication::processEvents();
    EXPECT_EQ(out, 5);
}

TEST_F(SettledAtOnce, AResultArrivingAfterItsProviderOrContainerWentIsDropped)
{
    {
        ProviderContainer container;
        int calls = 0;
        {
            auto sub
                = container.listen(atHandProvider, [&](AsyncValue<int> const*, AsyncValue<int> const&) { ++calls; });
        }
        container.disposeUnused();
        ASSERT_FALSE(container.exists(atHandProvider));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(container.exists(atHandProvider));

        // A newer build supersedes the result still waiting for the event loop.
        std::vector<int> data;
        auto sub = container.listen(atHandProvider, [&](AsyncValue<int> const*, AsyncValue<int> const& v) {
            if (v.isData())
                data.push_back(v.requireValue());
        });
        atHand = 7;
        container.invalidate(atHandProvider);
        QCoreApplication::processEvents();
        EXPECT_THAT(data, ::testing::ElementsAre(7));
    }
    {
        auto container = std::make_unique<ProviderContainer>();
        auto sub = container->listen(atHandProvider, [](AsyncValue<int> const*, AsyncValue<int> const&) {});
        container.reset();
        QCoreApplication::processEvents(); // the queued result went with the container
    }
}

} // namespace
