#include "app/shared/ui/themed.h"

#include <QLabel>

namespace tessarin::ui {

void followTheme(QWidget* owner, std::function<void()> dress)
{
    dress();
    QObject::connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, owner,
        [owner, dress = std::move(dress)] {
            dress();
            owner->update();
        });
}

void styleLabel(QLabel* label, theme::TextStyle const& style, QColor const& colour)
{
    label->setFont(theme::fontFor(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
}

} // namespace tessarin::ui
