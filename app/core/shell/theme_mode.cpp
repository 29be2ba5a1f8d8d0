#include "app/core/shell/theme_mode.h"

#include "app/shared/theme/theme_controller.h"

#include <QWidget>

namespace tessarin::shell {

void applyThemeMode(QWidget* window, ThemeMode mode)
{
    if (!window)
        return;
    auto& controller = theme::ThemeController::instance();
    controller.install();
    controller.setDark(mode == ThemeMode::dark);
    window->setPalette(theme::ThemeController::paletteFor(controller.theme()));
    window->setProperty("themeMode", ui_state::themeModeName(mode));
}

}
