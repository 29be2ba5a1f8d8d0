#include "app/core/shell/theme_mode.h"

#include <QPalette>
#include <QWidget>

namespace tessarin::shell {

void applyThemeMode(QWidget* window, ThemeMode mode)
{
    if (!window)
        return;
    QPalette palette;
    if (mode == ThemeMode::dark) {
        QColor const base(0x1e, 0x1f, 0x22);
        QColor const surface(0x2b, 0x2d, 0x31);
        QColor const text(0xe6, 0xe6, 0xe6);
        palette.setColor(QPalette::Window, base);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Base, surface);
        palette.setColor(QPalette::AlternateBase, base);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Button, surface);
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::ToolTipBase, surface);
        palette.setColor(QPalette::ToolTipText, text);
        palette.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8c, 0x90));
        palette.setColor(QPalette::Highlight, QColor(0x4c, 0x8d, 0xf6));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x72, 0x76));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x72, 0x76));
    }
    window->setPalette(palette);
    window->setProperty("themeMode", mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

}
