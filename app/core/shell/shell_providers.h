#pragma once

// The shell's own state: the sidebar flags and quick-open requests of the scaffold, the
// current branch and whether the application is in the foreground. The preferences store is
// reached through prefs::appPreferencesProvider.

#include "app/platform/state/state.h"
#include "app/shared/ui_state/interface_state.h"

namespace tessarin::shell {

// The sidebar flags and the branch index are shared interface state.
using ui_state::ShellRouterIndex;
using ui_state::shellRouterIndexProvider;
using ui_state::ToggleSidebarLeft;
using ui_state::toggleSidebarLeftProvider;
using ui_state::ToggleSidebarRight;
using ui_state::toggleSidebarRightProvider;

// Counts quick-open requests; the global search bar opens on every change.
class QuickOpenRequest : public state::Notifier<int> {
public:
    int build() override { return 0; }
    // Answers the count before this request.
    int fire()
    {
        int const previous = state();
        setState(previous + 1);
        return previous;
    }
};
extern const state::NotifierProvider<QuickOpenRequest> quickOpenRequestProvider;

// Whether the application is in the foreground.
class AppFocused : public state::Notifier<bool> {
public:
    bool build() override { return true; }
    void set(bool focused) { setState(focused); }
};
extern const state::NotifierProvider<AppFocused> appFocusedProvider;

}
