#pragma once

// What assistive technologies see of the shared controls: a tap area or a row with a
// semantic label is one button with that name (its inner texts hidden), and rows report
// their selected state.

#include <QWidget>

namespace tessarin::ui {

// A widget with this property set to true reads as one button named by accessibleName().
inline constexpr char kSemanticButtonProperty[] = "tessarinSemanticButton";
// A widget with this property reads as selectable, selected when it is true.
inline constexpr char kSelectedProperty[] = "tessarinSelected";

// Installs the accessibility factory of the shared controls (once; later calls do nothing).
void installAccessibility();
// Tells assistive technologies that the widget's selected state changed.
void notifySelectionChanged(QWidget* widget);

} // namespace tessarin::ui
