#pragma once

// The values that give every control the same focus, hover and press behaviour and every
// screen the same corner radii and spacing.

#include "app/shared/theme/color_scheme.h"

#include <QFlags>
#include <QMargins>

namespace tessarin::theme {

// Radii: every corner the same.
inline constexpr double roundSupa = 8;
inline constexpr double roundCard = 12;
inline constexpr double round = 12;
inline constexpr double roundOuter = 16;
inline constexpr double roundDialog = 24;

// Spacing.
inline constexpr int spaceSmall = 13; // an empty box this high
inline constexpr int spaceMedium = 25;
inline constexpr int spaceWidth = 13; // an empty box this wide
inline constexpr int edge = 10; // insets on all four sides
// A rule 1 thick that takes no height of its own, then an empty box 7 high.
inline constexpr int spaceDividerGap = 7;
inline QColor const spaceDividerColor() { return QColor::fromRgba(0xFF212121); }

// The width of the keyboard focus outline.
inline constexpr double focusRingWidth = 1.5;

enum class InteractionState { pressed = 1, hovered = 2, focused = 4, selected = 8, disabled = 16 };
Q_DECLARE_FLAGS(InteractionStates, InteractionState)
Q_DECLARE_OPERATORS_FOR_FLAGS(InteractionStates)

// onSurface at 42 % in a dark scheme, 48 % in a light one.
QColor focusRingColor(ColorScheme const& scheme);
// primary at 8 % in a dark scheme, 6 % in a light one.
QColor focusWashColor(ColorScheme const& scheme);
// Over a control: pressed onSurface 12 %, hovered 6 %, focused the focus wash, else none.
QColor interactiveOverlay(ColorScheme const& scheme, InteractionStates states);
// Behind a surface that reacts to the pointer: pressed surfaceContainerHigh, hovered
// surfaceContainer, else (focused too) none.
QColor interactiveBackground(ColorScheme const& scheme, InteractionStates states);

// A button's border: the focus ring while focused in keyboard highlight mode, else the
// button's own border (none when it has none). A button that sets its own border keeps it.
struct BorderSide {
    QColor color;
    double width = 0;
    bool isNone() const { return width <= 0; }
    friend bool operator==(BorderSide const&, BorderSide const&) = default;
};
// Which input the user last used: the keyboard shows focus outlines, the pointer hides them.
enum class FocusHighlightMode { keyboard, pointer };
BorderSide focusAwareBorder(ColorScheme const& scheme, InteractionStates states, FocusHighlightMode mode,
    std::optional<BorderSide> baseSide = std::nullopt, std::optional<BorderSide> ownBorder = std::nullopt);

// The desktop body card: fill surfaceContainer, 1 px outlineVariant, corners roundOuter.
struct PanelCardDecoration {
    QColor fill;
    QColor border;
    double borderWidth = 1;
    double radius = roundOuter;
};
PanelCardDecoration desktopPanelCardDecoration(ColorScheme const& scheme);
int desktopPanelCardHeight(int windowHeight);
QMargins desktopBodyInsets(bool rightPanelShown, bool leftSidebarShown);
// The window width from which the detail panel shows beside the body.
inline constexpr int largeWindowBreakpoint = 1200;

} // namespace tessarin::theme
