#include "app/platform/state/state.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

using namespace tessarin::state;

namespace {

class Counter : public Notifier<int> {
public:
    int build() override { return 0; }
    void increment() { setState(state() + 1); }
    void set(int v) { setState(v); }
};

int doubledBuilds = 0;
int disposals = 0;

inline const NotifierProvider<Counter> counterProvider("counterProvider", Lifetime::KeepAlive);
inline const Provider<int> doubledProvider("doubledProvider", [](Ref& ref) {
    ++doubledBuilds;
    ref.onDispose([] { ++disposals; });
    return ref.watch(counterProvider) * 2;
});
inline const Provider<int> keptProvider(
    "keptProvider",
    [](Ref& ref) {
        ref.onDispose([] { ++disposals; });
        return 7;
    },
    Lifetime::KeepAlive);

class ProviderLifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        doubledBuilds = 0;
        disposals = 0;
    }
};

TEST_F(ProviderLifecycle, WatchedProviderRebuildsWhenItsSourceChanges)
{
    ProviderContainer container;
    std::vector<int> seen;
    auto sub = container.listen(doubledProvider, [&](int const*, int const& v) { seen.push_back(v); });
    container.notifier(counterProvider).increment();
    container.notifier(counterProvider).increment();
    EXPECT_THAT(seen, ::testing::ElementsAre(2, 4));
    EXPECT_EQ(container.read(doubledProvider), 4);
    EXPECT_EQ(doubledBuilds, 3);
    // Each rebuild first ran the clean-ups of the state it replaced.
    EXPECT_EQ(disposals, 2);
}

TEST_F(ProviderLifecycle, SettingAnEqualStateNotifiesNobody)
{
    ProviderContainer container;
    int calls = 0;
    auto sub = container.listen(counterProvider, [&](int const*, int const&) { ++calls; });
    container.notifier(counterProvider).set(0);
    EXPECT_EQ(calls, 0);
    container.notifier(counterProvider).set(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ProviderLifecycle, UnwatchedAutoDisposeStateIsDroppedAtTheNextTurn)
{
    ProviderContainer container;
    EXPECT_EQ(container.read(doubledProvider), 0);
    EXPECT_TRUE(container.exists(doubledProvider));
    QCoreApplication::processEvents();
    EXPECT_FALSE(container.exists(doubledProvider));
    EXPECT_EQ(disposals, 1);
    // The source it watched is keep-alive and stays.
    EXPECT_TRUE(container.exists(counterProvider));

    EXPECT_EQ(container.read(keptProvider), 7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(container.exists(keptProvider));
}

TEST_F(ProviderLifecycle, ListenedStateLivesUntilTheLastListenerLeaves)
{
    ProviderContainer container;
    auto first = container.listen(doubledProvider, [](int const*, int const&) {});
    auto second = container.listen(doubledProvider, [](int const*, int const&) {});
    first.close();
    container.disposeUnused();
    EXPECT_TRUE(container.exists(doubledProvider));
    second.close();
    second.close(); // closing twice is harmless
    container.disposeUnused();
    EXPECT_FALSE(container.exists(doubledProvider));
    EXPECT_EQ(disposals, 1);
}

TEST_F(ProviderLifecycle, DisposalWaitsForListenersThatRunANestedEventLoop)
{
    ProviderContainer container;
    ProviderSubscription first;
    ProviderSubscription second;
    int secondCalls = 0;
    bool existedInsideTheLoop = false;
    first = container.listen(doubledProvider, [&](int const*, int const&) {
        // Both watchers leave, then the listener waits in a nested loop (a modal dialog).
        first.close();
        second.close();
        QCoreApplication::processEvents();
        existedInsideTheLoop = container.exists(doubledProvider);
    });
    second = container.listen(doubledProvider, [&](int const*, int const&) { ++secondCalls; });
    container.notifier(counterProvider).increment();
    EXPECT_TRUE(existedInsideTheLoop);
    EXPECT_EQ(secondCalls, 0); // it left before its turn came
    EXPECT_TRUE(container.exists(doubledProvider));
    QCoreApplication::processEvents();
    EXPECT_FALSE(container.exists(doubledProvider));
}

TEST_F(ProviderLifecycle, ReadingAgainBeforeTheTurnEndsKeepsTheState)
{
    ProviderContainer container;
    container.read(doubledProvider);
    auto sub = container.listen(doubledProvider, [](int const*, int const&) {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(container.exists(doubledProvider));
    EXPECT_EQ(doubledBuilds, 1);
}

inline const Provider<int> leafProvider("leafProvider", [](Ref& ref) {
    ref.onDispose([] { ++disposals; });
    return 1;
});
inline const Provider<int> middleProvider("middleProvider", [](Ref& ref) { return ref.watch(leafProvider) + 1; });

TEST_F(ProviderLifecycle, DisposalCascadesDownAChainOfAutoDisposeProviders)
{
    ProviderContainer container;
    auto sub = container.listen(middleProvider, [](int const*, int const&) {});
    EXPECT_EQ(container.read(middleProvider), 2);
    sub.close();
    container.disposeUnused();
    EXPECT_FALSE(container.exists(middleProvider));
    EXPECT_FALSE(container.exists(leafProvider));
    EXPECT_EQ(disposals, 1);
}

TEST_F(ProviderLifecycle, InvalidateRunsCleanUpsAtOnceAndRebuilds)
{
    ProviderContainer container;
    container.read(keptProvider);
    container.invalidate(keptProvider);
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(container.read(keptProvider), 7);

    int calls = 0;
    auto sub = container.listen(doubledProvider, [&](int const*, int const&) { ++calls; });
    container.invalidate(doubledProvider);
    EXPECT_EQ(doubledBuilds, 2); // rebuilt at once because something listens
    EXPECT_EQ(calls, 0); // same value, nobody is told
}

// Diamond: both sides watch the counter and the bottom watches both sides.
int bottomBuilds = 0;
inline const Provider<int> leftProvider("leftProvider", [](Ref& ref) { return ref.watch(counterProvider) + 1; });
inline const Provider<int> rightProvider("rightProvider", [](Ref& ref) { return ref.watch(counterProvider) + 2; });
inline const Provider<int> bottomProvider("bottomProvider", [](Ref& ref) {
    ++bottomBuilds;
    return ref.watch(leftProvider) + ref.watch(rightProvider);
});

TEST_F(ProviderLifecycle, ADiamondRebuildsItsBottomOnceWithConsistentValues)
{
    ProviderContainer container;
    bottomBuilds = 0;
    std::vector<int> seen;
    auto sub = container.listen(bottomProvider, [&](int const*, int const& v) { seen.push_back(v); });
    container.notifier(counterProvider).set(10);
    EXPECT_EQ(bottomBuilds, 2);
    EXPECT_THAT(seen, ::testing::ElementsAre(23));
}

extern const Provider<int> pingProvider;
inline const Provider<int> pongProvider("pongProvider", [](Ref& ref) { return ref.watch(pingProvider); });
inline const Provider<int> pingProvider("pingProvider", [](Ref& ref) { return ref.watch(pongProvider); });

TEST_F(ProviderLifecycle, CircularDependencyIsAnErrorNotAHang)
{
    ProviderContainer container;
    EXPECT_THROW(container.read(pingProvider), CircularDependencyError);
}

inline const Provider<int> failingProvider("failingProvider", [](Ref& ref) -> int {
    if (ref.watch(counterProvider) == 0)
        throw std::runtime_error("counter is zero");
    return 1;
});

TEST_F(ProviderLifecycle, BuildErrorIsRethrownOnReadAndClearedByARebuild)
{
    ProviderContainer container;
    auto sub = container.listen(failingProvider, [](int const*, int const&) {});
    EXPECT_THROW(container.read(failingProvider), std::runtime_error);
    container.notifier(counterProvider).set(3);
    EXPECT_EQ(container.read(failingProvider), 1);
}

// ---- overrides and families

inline const Provider<QString> preferencesProvider("preferencesProvider",
    [](Ref&) -> QString { throw std::logic_error("preferencesProvider must be overridden at start-up"); });

enum class Collection { Notes, Bookmarks, Topics };
QString describeFamilyKey(Collection c)
{
    switch (c) {
    case Collection::Notes:
        return QStringLiteral("notes");
    case Collection::Bookmarks:
        return QStringLiteral("bookmarks");
    case Collection::Topics:
        return QStringLiteral("topics");
    }
    return {};
}

int familyBuilds = 0;
inline const ProviderFamily<Collection, Provider<QString>> modeFamily(
    "storageModeProvider", Lifetime::AutoDispose, [](Collection const& c) {
        return [c](Ref& ref) {
            ++familyBuilds;
            return ref.watch(preferencesProvider) + QLatin1Char(':') + describeFamilyKey(c);
        };
    });

TEST(ProviderOverrides, RootOverrideReplacesTheProviderForThatContainerOnly)
{
    ProviderContainer plain;
    EXPECT_THROW(plain.read(preferencesProvider), std::logic_error);

    ProviderContainer overridden({ overrideWithValue(preferencesProvider, QStringLiteral("cloud")) });
    EXPECT_EQ(overridden.read(preferencesProvider), "cloud");
    EXPECT_EQ(overridden.read(modeFamily(Collection::Notes)), "cloud:notes");
}

TEST(ProviderFamilies, EqualKeysShareOneStateAndNamesCarryTheKey)
{
    familyBuilds = 0;
    ProviderContainer container({ overrideWithValue(preferencesProvider, QStringLiteral("local")) });
    auto sub = container.listen(modeFamily(Collection::Topics), [](QString const*, QString const&) {});
    EXPECT_EQ(container.read(modeFamily(Collection::Topics)), "local:topics");
    EXPECT_EQ(container.read(modeFamily(Collection::Topics)), "local:topics");
    EXPECT_EQ(familyBuilds, 1);
    EXPECT_EQ(container.read(modeFamily(Collection::Bookmarks)), "local:bookmarks");
    EXPECT_EQ(familyBuilds, 2);
    EXPECT_EQ(modeFamily(Collection::Topics).name(), "storageModeProvider(topics)");
    EXPECT_TRUE(modeFamily(Collection::Topics).key() == modeFamily(Collection::Topics).key());
    EXPECT_FALSE(modeFamily(Collection::Topics).key() == modeFamily(Collection::Notes).key());

    container.invalidate(modeFamily);
    EXPECT_EQ(familyBuilds, 3); // the listened member rebuilt at once, the other waits for a read
}

TEST(ProviderFamilies, FamilyAndMemberOverrides)
{
    // The member override wins although the family override comes first.
    ProviderContainer container({
        modeFamily.overrideWith(
            [](Collection const& c) { return [c](Ref&) { return QStringLiteral("family-") + describeFamilyKey(c); }; }),
        overrideWith(modeFamily(Collection::Notes), [](Ref&) { return QStringLiteral("member"); }),
    });
    EXPECT_EQ(container.read(modeFamily(Collection::Notes)), "member");
    EXPECT_EQ(container.read(modeFamily(Collection::Topics)), "family-topics");
}

// ---- select

struct Profile {
    QString name;
    int visits = 0;
    bool operator==(Profile const&) const = default;
};

class ProfileNotifier : public Notifier<Profile> {
public:
    Profile build() override { return { QStringLiteral("ana"), 0 }; }
    void visit() { setState({ state().name, state().visits + 1 }); }
    void rename(QString n) { setState({ std::move(n), state().visits }); }
};
inline const NotifierProvider<ProfileNotifier> profileProvider("profileProvider");

int greetingBuilds = 0;
inline const Provider<QString> greetingProvider("greetingProvider", [](Ref& ref) {
    ++greetingBuilds;
    return QStringLiteral("hello ") + ref.select(profileProvider, [](Profile const& p) { return p.name; });
});

TEST(ProviderSelect, OnlyAChangedSliceNotifiesOrRebuilds)
{
    greetingBuilds = 0;
    ProviderContainer container;
    std::vector<QString> names;
    auto sliceSub = container.listenSelect(
        profileProvider, [](Profile const& p) { return p.name; }, [&](QString const& n) { names.push_back(n); });
    std::vector<QString> greetings;
    auto greetingSub
        = container.listen(greetingProvider, [&](QString const*, QString const& g) { greetings.push_back(g); });

    container.notifier(profileProvider).visit();
    container.notifier(profileProvider).visit();
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(greetingBuilds, 1);

    container.notifier(profileProvider).rename(QStringLiteral("budi"));
    EXPECT_THAT(names, ::testing::ElementsAre("budi"));
    EXPECT_THAT(greetings, ::testing::ElementsAre("hello budi"));
    EXPECT_EQ(greetingBuilds, 2);
    EXPECT_EQ(container.read(profileProvider).visits, 2);
}

} // namespace
