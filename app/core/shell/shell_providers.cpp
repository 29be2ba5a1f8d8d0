#include "app/core/shell/shell_providers.h"

#include "app/platform/prefs/preferences_store.h"

#include <stdexcept>

namespace tessarin::shell {

using state::Lifetime;

const state::Provider<std::shared_ptr<prefs::PreferencesStore>> appPreferencesProvider(
    QStringLiteral("appPreferencesProvider"),
    [](state::Ref&) -> std::shared_ptr<prefs::PreferencesStore> {
        throw std::logic_error("appPreferencesProvider is only available with the store loaded at start-up");
    },
    Lifetime::KeepAlive);

const state::NotifierProvider<ToggleSidebarLeft> toggleSidebarLeftProvider(
    QStringLiteral("toggleSidebarLeftProvider"), Lifetime::AutoDispose);
const state::NotifierProvider<ToggleSidebarRight> toggleSidebarRightProvider(
    QStringLiteral("toggleSidebarRightProvider"), Lifetime::AutoDispose);
const state::NotifierProvider<QuickOpenRequest> quickOpenRequestProvider(
    QStringLiteral("quickOpenRequestProvider"), Lifetime::KeepAlive);
const state::NotifierProvider<ShellRouterIndex> shellRouterIndexProvider(
    QStringLiteral("shellRouterIndexProvider"), Lifetime::KeepAlive);
const state::NotifierProvider<AppFocused> appFocusedProvider(QStringLiteral("appFocusedProvider"), Lifetime::KeepAlive);

}
