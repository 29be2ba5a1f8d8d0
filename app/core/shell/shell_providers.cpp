#include "app/core/shell/shell_providers.h"

namespace tessarin::shell {

using state::Lifetime;

const state::NotifierProvider<QuickOpenRequest> quickOpenRequestProvider(
    QStringLiteral("quickOpenRequestProvider"), Lifetime::KeepAlive);
const state::NotifierProvider<AppFocused> appFocusedProvider(QStringLiteral("appFocusedProvider"), Lifetime::KeepAlive);

}
