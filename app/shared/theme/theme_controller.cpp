#include "app/shared/theme/theme_controller.h"

#include "app/shared/theme/app_style.h"
#include "app/shared/theme/fonts.h"
#include "app/shared/theme/text_styles.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tessarin::theme {

ThemeController& ThemeController::instance()
{
    static ThemeController* controller = new ThemeController;
    return *controller;
}

QPalette ThemeController::paletteFor(AppTheme const& theme)
{
    auto const& s = theme.scheme;
    QPalette palette;
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Window, theme.pageBackground);
        palette.setColor(group, QPalette::WindowText, s.onSurface);
        palette.setColor(group, QPalette::Base, theme.inputFill);
        palette.setColor(group, QPalette::AlternateBase, s.surfaceContainer);
        palette.setColor(group, QPalette::Text, s.onSurface);
        palette.setColor(group, QPalette::Button, s.surfaceContainerHighest);
        palette.setColor(group, QPalette::ButtonText, s.onSurface);
        palette.setColor(group, QPalette::BrightText, s.error);
        palette.setColor(group, QPalette::ToolTipBase, theme.raisedSurface);
        palette.setColor(group, QPalette::ToolTipText, s.onSurface);
        palette.setColor(group, QPalette::PlaceholderText, s.onSurfaceVariant);
        palette.setColor(group, QPalette::Highlight, withOpacity(s.primary, 35));
        palette.setColor(group, QPalette::HighlightedText, s.onSurface);
        palette.setColor(group, QPalette::Link, theme.accentInk);
        palette.setColor(group, QPalette::Light, s.surfaceContainerHigh);
        palette.setColor(group, QPalette::Midlight, s.outline);
        palette.setColor(group, QPalette::Mid, s.outlineVariant);
        palette.setColor(group, QPalette::Dark, s.outlineVariant);
        palette.setColor(group, QPalette::Shadow, theme.shadow);
    }
    QColor const disabled = withOpacity(s.onSurface, 38);
    palette.setColor(QPalette::Disabled, QPalette::Window, theme.pageBackground);
    palette.setColor(QPalette::Disabled, QPalette::Base, theme.inputFill);
    palette.setColor(QPalette::Disabled, QPalette::Button, s.outlineVariant);
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText })
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

void ThemeController::install()
{
    if (!qApp)
        return;
    if (!m_installed) {
        setUpAppFonts();
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            app->setStyle(new AppStyle);
            app->installEventFilter(this);
        }
        m_installed = true;
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setPalette(paletteFor(theme()));
        app->setFont(fontFor(bodyMediumTextStyle()));
    }
}

void ThemeController::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    if (m_installed) {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            app->setPalette(paletteFor(theme()));
    }
    emit themeChanged();
}

void ThemeController::setHighlightMode(FocusHighlightMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit highlightModeChanged();
}

bool ThemeController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        setHighlightMode(FocusHighlightMode::keyboard);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        setHighlightMode(FocusHighlightMode::pointer);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessarin::theme
