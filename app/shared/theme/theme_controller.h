#pragma once

// The current theme of the application and the last kind of input, with change signals.
//
// Custom controls paint from the current theme's tokens and repaint on `themeChanged`; stock
// widgets take the theme through the application palette and the application style (a
// proxy over Fusion). The application event filter records whether the user last used the
// keyboard or the pointer, which decides whether focus outlines show.

#include "app/shared/theme/color_scheme.h"
#include "app/shared/theme/interaction.h"

#include <QObject>
#include <QPalette>

class QApplication;

namespace tessarin::theme {

class ThemeController : public QObject {
    Q_OBJECT

public:
    // The one controller of the process (made on first use, on the UI thread).
    static ThemeController& instance();

    AppTheme const& theme() const { return Themes::forDark(m_dark); }
    ColorScheme const& scheme() const { return theme().scheme; }
    bool isDark() const { return m_dark; }
    FocusHighlightMode highlightMode() const { return m_mode; }

    // Installs the fonts, the application style, the palette and the input filter; call once
    // after the application object exists. Safe to call again (tests do).
    void install();
    // Switches the theme; nothing is rebuilt, every control repaints from the other tokens.
    void setDark(bool dark);
    // Records an input kind (the filter calls it; tests may too).
    void setHighlightMode(FocusHighlightMode mode);

    static QPalette paletteFor(AppTheme const& theme);

signals:
    void themeChanged();
    void highlightModeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ThemeController() = default;

    bool m_dark = true;
    bool m_installed = false;
    FocusHighlightMode m_mode = FocusHighlightMode::keyboard;
};

// The current theme, for painting.
inline AppTheme const& currentTheme() { return ThemeController::instance().theme(); }

} // namespace tessarin::theme
