#pragma once
// The light or dark theme: its stored preference, its notifier and how a window takes it.

#include "app/platform/state/state.h"

#include <QCoroTask>

class QWidget;

namespace tessarin::shell {

enum class ThemeMode { light, dark };

inline constexpr char kThemeModeKey[] = "app_theme_mode";

// The theme mode, from the preference "app_theme_mode": "light" gives light, anything else
// (or nothing) dark.
class ThemeModeToggle : public state::Notifier<ThemeMode> {
public:
    ThemeMode build() override;
    // Switches between light and dark and stores the new mode's name.
    QCoro::Task<> toggle();
};
extern const state::NotifierProvider<ThemeModeToggle> themeModeToggleProvider;

// Gives the widget (a window) the palette of the mode.
void applyThemeMode(QWidget* window, ThemeMode mode);

}
