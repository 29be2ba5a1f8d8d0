#pragma once

// The two colour schemes and the themes built from them. Screens name these roles instead
// of colours of their own. Roles that the schemes leave unset in the toolkit the themes were
// first written for (tertiaryContainer and its text) have explicit values here, close to
// what that toolkit derives from the scheme's seed colours.

#include <QColor>

namespace tessarin::theme {

struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary, secondary, onSecondary;
    QColor error, onError;
    QColor surface, onSurface;
    QColor primaryContainer, onPrimaryContainer, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor errorContainer, onErrorContainer;
    QColor surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor onSurfaceVariant;
    QColor outline, outlineVariant;
    QColor shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary, surfaceTint;
};

// A scheme with the five colours of the whole theme and the inks every control shares.
struct AppTheme {
    ColorScheme scheme;
    QColor raisedSurface; // cards, menus, bars
    QColor overlaySurface; // dialogs and sheets
    QColor pageBackground;
    QColor shadow;
    QColor snackBackground;
    QColor accentInk; // text and thin strokes in the brand green
    QColor hairline; // 1 px component borders
    QColor inputFill;
    QColor idleOutline; // the outline of idle fields and check boxes

    bool isDark() const { return scheme.dark; }
    // onSurfaceVariant: the muted text of every control.
    QColor const& mutedText() const { return scheme.onSurfaceVariant; }
};

// A colour with its opacity set to `percent` %.
QColor withOpacity(QColor color, double percent);

class Themes {
public:
    // Built on first read and never changed.
    static AppTheme const& lightTheme();
    static AppTheme const& darkTheme();
    static AppTheme const& forDark(bool dark) { return dark ? darkTheme() : lightTheme(); }
};

} // namespace tessarin::theme
