#include "app/platform/async/wait.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"
#include "app/shared/ui_state/interface_state.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::ui_state;

namespace {

struct Fixture {
    std::shared_ptr<prefs::PreferencesStore> store = prefs::PreferencesStore::inMemory();
    state::ProviderContainer container { { state::overrideWithValue(prefs::appPreferencesProvider, store) } };

    std::optional<QString> stored() const { return store->getString(QString::fromLatin1(kThemeModeKey)); }
};

} // namespace

TEST(ThemeModeToggle, StartsDarkUnlessLightIsStored)
{
    struct Case {
        std::optional<QString> stored;
        ThemeMode expected;
    };
    for (auto const& c : { Case { std::nullopt, ThemeMode::dark }, Case { QString(), ThemeMode::dark },
             Case { QStringLiteral("dark"), ThemeMode::dark }, Case { QStringLiteral("system"), ThemeMode::dark },
             Case { QStringLiteral("Light"), ThemeMode::dark }, Case { QStringLiteral("light"), ThemeMode::light } }) {
        Fixture f;
        if (c.stored)
            async::waitForTask(f.store->setString(QString::fromLatin1(kThemeModeKey), *c.stored));
        EXPECT_EQ(f.container.read(themeModeToggleProvider), c.expected) << c.stored.value_or("(absent)").toStdString();
    }
}

TEST(ThemeModeToggle, TwoTogglesReturnAndStoreTheFirstMode)
{
    Fixture f;
    auto keep = f.container.listen(themeModeToggleProvider, [](auto const*, auto const&) {});
    f.container.notifier(themeModeToggleProvider).toggle();
    EXPECT_EQ(f.container.read(themeModeToggleProvider), ThemeMode::light);
    EXPECT_EQ(f.stored(), QStringLiteral("light"));
    f.container.notifier(themeModeToggleProvider).toggle();
    EXPECT_EQ(f.container.read(themeModeToggleProvider), ThemeMode::dark);
    EXPECT_EQ(f.stored(), QStringLiteral("dark"));
    f.container.notifier(themeModeToggleProvider).setThemeMode(ThemeMode::light);
    EXPECT_EQ(f.stored(), QStringLiteral("light"));
}

TEST(ThemeModeToggle, ADisposedModeIsReadAgainFromThePreference)
{
    Fixture f;
    f.container.notifier(themeModeToggleProvider).setThemeMode(ThemeMode::light);
    f.container.disposeUnused();
    EXPECT_FALSE(f.container.exists(themeModeToggleProvider));
    EXPECT_EQ(f.container.read(themeModeToggleProvider), ThemeMode::light);
}

TEST(InterfaceFlags, ANewRunStartsShownExpandedHiddenAndAtBranchZero)
{
    Fixture f;
    EXPECT_FALSE(f.container.read(toggleSidebarLeftProvider));
    EXPECT_FALSE(f.container.read(collapseSidebarLeftProvider));
    EXPECT_FALSE(f.container.read(toggleSidebarRightProvider));
    EXPECT_EQ(f.container.read(shellRouterIndexProvider), 0);
}

TEST(InterfaceFlags, ShowOnAVisiblePanelKeepsItAndToggleThenHidesIt)
{
    Fixture f;
    auto keep = f.container.listen(toggleSidebarRightProvider, [](auto const*, auto const&) {});
    auto& right = f.container.notifier(toggleSidebarRightProvider);
    right.show();
    right.show();
    EXPECT_TRUE(f.container.read(toggleSidebarRightProvider));
    right.toggle();
    EXPECT_FALSE(f.container.read(toggleSidebarRightProvider));
    right.show();
    right.hide();
    EXPECT_FALSE(f.container.read(toggleSidebarRightProvider));
}

TEST(InterfaceFlags, InvalidatingTheLeftFlagsReturnsThemToTheirStart)
{
    Fixture f;
    auto keepLeft = f.container.listen(toggleSidebarLeftProvider, [](auto const*, auto const&) {});
    auto keepCollapse = f.container.listen(collapseSidebarLeftProvider, [](auto const*, auto const&) {});
    f.container.notifier(toggleSidebarLeftProvider).toggle();
    f.container.notifier(collapseSidebarLeftProvider).set(true);
    f.container.invalidate(toggleSidebarLeftProvider);
    f.container.invalidate(collapseSidebarLeftProvider);
    EXPECT_FALSE(f.container.read(toggleSidebarLeftProvider));
    EXPECT_FALSE(f.container.read(collapseSidebarLeftProvider));
}
