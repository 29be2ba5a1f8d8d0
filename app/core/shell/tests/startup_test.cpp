#include "app/packages/agent_harness/provider_runtime.h"
#include "app/platform/services/platform_services.h"
#include "shell_test_support.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace tessarin;
using namespace shell_test;

TEST(LoadPreferences, AStoreThatCannotBeOpenedOrPersistedRunsInMemoryAndSaysSoOnce)
{
    struct Case {
        char const* what;
        std::function<std::shared_ptr<prefs::PreferencesStore>()> open;
        bool notice;
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const path = folder.filePath(QStringLiteral("preferences.json"));
    for (Case const& c : {
             Case { "throws",
                 []() -> std::shared_ptr<prefs::PreferencesStore> { throw std::runtime_error("disk gone"); }, true },
             Case { "none", [] { return std::shared_ptr<prefs::PreferencesStore>(); }, true },
             Case { "in memory", [] { return prefs::PreferencesStore::inMemory(); }, true },
             Case { "file", [&] { return prefs::PreferencesStore::open(path); }, false },
         }) {
        shell::LoadedPreferences const loaded = shell::loadPreferences(c.open);
        ASSERT_TRUE(loaded.store) << c.what;
        EXPECT_EQ(loaded.notice.has_value(), c.notice) << c.what;
    }
}

TEST(LoadPreferences, AnUndecodableFileIsMovedAsideAndStartUpGoesOn)
{
    QTemporaryDir folder;
    QString const path = folder.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    shell::LoadedPreferences const loaded = shell::loadPreferences([&] { return prefs::PreferencesStore::open(path); });
    EXPECT_TRUE(loaded.store->isPersistent());
    EXPECT_TRUE(loaded.store->quarantinedTo().has_value());
    EXPECT_FALSE(loaded.notice);
}

TEST(SetupDesktopWindow, AWindowLeftMaximisedComesUpNormalCentredAndBounded)
{
    QMainWindow window;
    window.showMaximized();
    auto const ready = shell::setupDesktopWindow(window);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(shell::desktopWindowReady);
    EXPECT_FALSE(window.isMaximized() || window.isMinimized() || window.isFullScreen());
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.minimumSize(), QSize(480, 460));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessarin"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.isVisible());
    shell::desktopWindowReady = false;

    qputenv("TESSARIN_NATIVE_DECORATIONS", "1");
    QMainWindow decorated;
    ASSERT_TRUE(shell::setupDesktopWindow(decorated));
    EXPECT_FALSE(decorated.windowFlags().testFlag(Qt::FramelessWindowHint));
    qunsetenv("TESSARIN_NATIVE_DECORATIONS");
    shell::desktopWindowReady = false;
}

TEST(OnboardingStore, ReadsItsFlagsOnceAndStoresCompletion)
{
    auto store = prefs::PreferencesStore::inMemory();
    store->setBool(QString::fromLatin1(shell::kOnboardingHomeCardDismissedKey), true);
    auto container = makeContainer(store);
    EXPECT_EQ(container->read(shell::onboardingStoreProvider), (shell::OnboardingState { false, false, true }));

    container->notifier(shell::onboardingStoreProvider).complete();
    EXPECT_EQ(container->read(shell::onboardingStoreProvider), (shell::OnboardingState { true, true, true }));
    EXPECT_EQ(store->getBool(QString::fromLatin1(shell::kOnboardingCompletedKey)), true);
    EXPECT_EQ(store->getBool(QString::fromLatin1(shell::kOnboardingStartedKey)), true);
}

TEST(StartApplication, RunsTheSequenceAndLandsOnTheGuide)
{
    QMainWindow window;
    auto const platformServices = std::make_shared<services::PlatformServiceRegistry const>();
    shell::TessarinRootView* root = shell::startApplication(window, platformServices);
    ASSERT_TRUE(root);
    EXPECT_EQ(window.centralWidget(), root);
    EXPECT_EQ(window.windowTitle(), shell::TessarinRootView::applicationTitle());
    EXPECT_TRUE(shell::pbTokenPreferences);
    auto const timeouts = agent_harness::providerTimeoutsOverride();
    ASSERT_TRUE(timeouts);
    EXPECT_EQ(timeouts->connectTimeout, std::chrono::milliseconds(30000));
    EXPECT_FALSE(timeouts->streamIdleTimeout);
    EXPECT_EQ(root->router().location().path(), QStringLiteral("/onboarding"));

    // Dark unless the stored mode is light; switching keeps the router and stores the mode.
    auto* container = state::ProviderContainer::of(root);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->read(services::platformServicesProvider), platformServices);
    EXPECT_EQ(window.property("themeMode").toString(), QStringLiteral("dark"));
    router::Router* router = &root->router();
    container->notifier(shell::themeModeToggleProvider).toggle();
    EXPECT_EQ(window.property("themeMode").toString(), QStringLiteral("light"));
    EXPECT_EQ(&root->router(), router);
    EXPECT_EQ(container->read(shell::appPreferencesProvider)->getString(QString::fromLatin1(shell::kThemeModeKey)),
        QStringLiteral("light"));
    shell::desktopWindowReady = false;
}

}
