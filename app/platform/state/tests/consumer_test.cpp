#include "app/platform/state/state.h"

#include <QLabel>
#include <QWidget>
#include <gmock/gmock.h>

using namespace tessarin::state;

namespace {

class Theme : public Notifier<QString> {
public:
    QString build() override { return QStringLiteral("dark"); }
    void toggle() { setState(state() == QLatin1String("dark") ? QStringLiteral("light") : QStringLiteral("dark")); }
};
inline const NotifierProvider<Theme> themeProvider("themeProvider", Lifetime::AutoDispose);

TEST(Consumer, WidgetFollowsAProviderUntilItIsDestroyed)
{
    ProviderContainer container;
    QWidget window;
    container.attachTo(&window);

    auto* label = new QLabel(&window);
    int calls = 0;
    auto* consumer = new Consumer(label); // finds the container through the widget tree
    consumer->watch(themeProvider, [label, &calls](QString const& theme) {
        ++calls;
        label->setText(theme);
    });
    EXPECT_EQ(label->text(), "dark");

    container.notifier(themeProvider).toggle();
    EXPECT_EQ(label->text(), "light");
    EXPECT_EQ(calls, 2);

    // A watcher that is gone is never called, and its state is dropped once unwatched.
    delete label;
    container.notifier(themeProvider).toggle();
    EXPECT_EQ(calls, 2);
    container.disposeUnused();
    EXPECT_FALSE(container.exists(themeProvider));
}

TEST(Consumer, ListenGetsPreviousAndNextButNotTheCurrentValue)
{
    ProviderContainer container;
    QObject owner;
    Consumer consumer(&owner, container);
    std::vector<std::pair<QString, QString>> changes;
    consumer.listen(themeProvider, [&](QString const* previous, QString const& next) {
        changes.emplace_back(previous ? *previous : QString(), next);
    });
    EXPECT_TRUE(changes.empty());
    consumer.notifier(themeProvider).toggle();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, "dark");
    EXPECT_EQ(changes[0].second, "light");
}

TEST(Consumer, OutlivingTheContainerIsHarmless)
{
    QObject owner;
    auto container = std::make_unique<ProviderContainer>();
    auto* consumer = new Consumer(&owner, *container);
    consumer->watch(themeProvider, [](QString const&) { });
    container.reset();
    EXPECT_THROW(consumer->container(), std::logic_error);
    delete consumer;
}

} // namespace
