#pragma once

// Small state holders that the shell and many features share: the light or dark theme mode
// (kept in the preferences), the left sidebar's hidden and collapsed flags, the right-hand
// detail panel's shown flag and the index of the selected shell branch. Apart from the theme
// mode they live only for the run.

#include "app/platform/state/state.h"

#include <QString>

namespace tessarin::ui_state {

enum class ThemeMode { light, dark };

inline constexpr char kThemeModeKey[] = "app_theme_mode";

// "light" or "dark", as the preference stores it.
QString themeModeName(ThemeMode mode);
// The stored text as a mode: "light" is light; anything else, or nothing, is dark.
ThemeMode themeModeFromStored(std::optional<QString> const& stored);

// The theme mode, read from "app_theme_mode" when first watched (and again after it was
// disposed). Writes are not awaited: the state has changed already, and a failed write only
// means the old mode comes back at the next start.
class ThemeModeToggle : public state::Notifier<ThemeMode> {
public:
    ThemeMode build() override;
    void toggle();
    void setThemeMode(ThemeMode mode);

private:
    void store(ThemeMode mode);
};
extern const state::NotifierProvider<ThemeModeToggle> themeModeToggleProvider;

// True when the left sidebar is hidden.
class ToggleSidebarLeft : public state::Notifier<bool> {
public:
    bool build() override { return false; }
    void toggle() { setState(!state()); }
};
extern const state::NotifierProvider<ToggleSidebarLeft> toggleSidebarLeftProvider;

// True when the left sidebar shows only as its collapsed hover strip. It has no operation of
// its own: the shell sets it directly.
class CollapseSidebarLeft : public state::Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool collapsed) { setState(collapsed); }
};
extern const state::NotifierProvider<CollapseSidebarLeft> collapseSidebarLeftProvider;

// True when the right-hand detail panel is shown (the opposite sense of the left flag).
class ToggleSidebarRight : public state::Notifier<bool> {
public:
    bool build() override { return false; }
    void show() { setState(true); }
    void hide() { setState(false); }
    void toggle() { setState(!state()); }
};
extern const state::NotifierProvider<ToggleSidebarRight> toggleSidebarRightProvider;

// The index of the selected shell branch; the shell sets it when the user picks a branch
// (2 is the assistant's branch), and the detail panel reads it.
class ShellRouterIndex : public state::Notifier<int> {
public:
    int build() override { return 0; }
    void set(int index) { setState(index); }
};
extern const state::NotifierProvider<ShellRouterIndex> shellRouterIndexProvider;

} // namespace tessarin::ui_state
