#pragma once
#include "app/platform/state/state.h"

#include <memory>

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::shell {

// The loaded preferences store. Start-up overrides it with the instance it loaded; without
// that override a read fails, since a second store on the same file would lose writes.
extern const state::Provider<std::shared_ptr<prefs::PreferencesStore>> appPreferencesProvider;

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
