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
    consumer->watch(themeProvider, [](QString const&) {});
    container.reset();
    EXPECT_THROW(consumer->container(), std::logic_error);
    delete consumer;
}

TEST(Consumer, AWidgetMadeBeforeItIsPlacedWatchesOnceItIsUnderAContainer)
{
    ProviderContainer container;
    QWidget window;
    container.attachTo(&window);
    window.show();

    // A dialog's content, built on its own and handed to the window afterwards.
    auto* content = new QWidget;
    auto* title = new QLabel(content);
    auto* titleConsumer = new Consumer(title);
    titleConsumer->watch(themeProvider, [title](QString const& theme) { title->setText(theme); });
    auto* status = new QLabel;
    auto* statusConsumer = new Consumer(status);
    statusConsumer->watch(themeProvider, [status](QString const& theme) { status->setText(theme); });
    EXPECT_FALSE(titleConsumer->isBound());
    EXPECT_TRUE(title->text().isEmpty());

    // Given a parent under the container: it starts at once, with the current value.
    status->setParent(&window);
    EXPECT_TRUE(statusConsumer->isBound());
    EXPECT_EQ(status->text(), "dark");

    // Placed with its container widget and shown: it starts when it is shown.
    content->setParent(&window);
    content->show();
    EXPECT_TRUE(titleConsumer->isBound());
    EXPECT_EQ(title->text(), "dark");
    container.notifier(themeProvider).toggle();
    EXPECT_EQ(title->text(), "light");
    EXPECT_EQ(status->text(), "light");

    // A watcher stopped while still waiting never starts.
    auto* orphan = new QLabel;
    auto* orphanConsumer = new Consumer(orphan);
    orphanConsumer->watch(themeProvider, [orphan](QString const& theme) { orphan->setText(theme); });
    orphanConsumer->stop();
    orphan->setParent(&window);
    EXPECT_TRUE(orphan->text().isEmpty());
}

} // namespace
