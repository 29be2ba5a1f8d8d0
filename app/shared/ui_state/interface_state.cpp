#include "app/shared/ui_state/interface_state.h"

#include "app/platform/async/fire_and_forget.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

#include <QLoggingCategory>

namespace tessarin::ui_state {

namespace {
    Q_LOGGING_CATEGORY(lcThemeMode, "tessarin.theme_mode")
}

QString themeModeName(ThemeMode mode)
{
    return mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
}

ThemeMode themeModeFromStored(std::optional<QString> const& stored)
{
    return stored == QStringLiteral("light") ? ThemeMode::light : ThemeMode::dark;
}

ThemeMode ThemeModeToggle::build()
{
    auto const store = ref().read(prefs::appPreferencesProvider);
    return themeModeFromStored(store ? store->getString(QString::fromLatin1(kThemeModeKey)) : std::nullopt);
}

void ThemeModeToggle::toggle() { setThemeMode(state() == ThemeMode::light ? ThemeMode::dark : ThemeMode::light); }

void ThemeModeToggle::setThemeMode(ThemeMode mode)
{
    setState(mode);
    store(mode);
}

void ThemeModeToggle::store(ThemeMode mode)
{
    auto const store = ref().read(prefs::appPreferencesProvider);
    if (!store)
        return;
    // Not awaited, and a failure is not shown: the mode has changed for this run already.
    async::fireAndForget(
        store->setString(QString::fromLatin1(kThemeModeKey), themeModeName(mode)), [](std::exception_ptr const& error) {
            async::logFailure(lcThemeMode, QStringLiteral("Could not store the theme mode"), error);
        });
}

const state::NotifierProvider<ThemeModeToggle> themeModeToggleProvider(
    QStringLiteral("themeModeToggleProvider"), state::Lifetime::AutoDispose);
const state::NotifierProvider<ToggleSidebarLeft> toggleSidebarLeftProvider(
    QStringLiteral("toggleSidebarLeftProvider"), state::Lifetime::AutoDispose);
const state::NotifierProvider<CollapseSidebarLeft> collapseSidebarLeftProvider(
    QStringLiteral("collapseSidebarLeftProvider"), state::Lifetime::AutoDispose);
const state::NotifierProvider<ToggleSidebarRight> toggleSidebarRightProvider(
    QStringLiteral("toggleSidebarRightProvider"), state::Lifetime::AutoDispose);
const state::NotifierProvider<ShellRouterIndex> shellRouterIndexProvider(
    QStringLiteral("shellRouterIndexProvider"), state::Lifetime::KeepAlive);

} // namespace tessarin::ui_state
