#pragma once
// How a window takes the light or dark theme.

#include "app/shared/ui_state/interface_state.h"

class QWidget;

namespace tessarin::shell {

// The mode and its stored preference are shared interface state.
using ui_state::kThemeModeKey;
using ui_state::ThemeMode;
using ui_state::ThemeModeToggle;
using ui_state::themeModeToggleProvider;

// Gives the widget (a window) the palette of the mode.
void applyThemeMode(QWidget* window, ThemeMode mode);

}
