#pragma once

// The shell's own state: the sidebar flags and quick-open requests of the scaffold, the
// current branch and whether the application is in the foreground. The preferences store is
// reached through prefs::appPreferencesProvider.

#include "app/platform/state/state.h"

namespace tessarin::shell {

// The left sidebar's hidden flag: true means hidden.
class ToggleSidebarLeft : public state::Notifier<bool> {
public:
    bool build() override { return false; }
    void toggle() { setState(!state()); }
};
extern const state::NotifierProvider<ToggleSidebarLeft> toggleSidebarLeftProvider;

// The right-hand detail panel's flag: true means shown.
class ToggleSidebarRight : public state::Notifier<bool> {
public:
    bool build() override { return false; }
    void toggle() { setState(!state()); }
};
extern const state::NotifierProvider<ToggleSidebarRight> toggleSidebarRightProvider;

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

// The index of the current shell branch; set before the shell switches to a branch.
class ShellRouterIndex : public state::Notifier<int> {
public:
    int build() override { return 0; }
    void set(int index) { setState(index); }
};
extern const state::NotifierProvider<ShellRouterIndex> shellRouterIndexProvider;

// Whether the application is in the foreground.
class AppFocused : public state::Notifier<bool> {
public:
    bool build() override { return true; }
    void set(bool focused) { setState(focused); }
};
extern const state::NotifierProvider<AppFocused> appFocusedProvider;

}
