#pragma once

// What the shared controls have in common: they paint from the current theme and repaint
// (and re-dress their children) when it changes.

#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"

#include <QWidget>

class QLabel;

namespace tessarin::ui {

// Calls `dress` now and at every theme change for the life of `owner`.
void followTheme(QWidget* owner, std::function<void()> dress);

// Gives a label the font of a text style and the colour.
void styleLabel(QLabel* label, theme::TextStyle const& style, QColor const& colour);

} // namespace tessarin::ui
