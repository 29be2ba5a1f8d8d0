#include "app/core/shell/shell_providers.h"

namespace tessarin::shell {

using state::Lifetime;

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
