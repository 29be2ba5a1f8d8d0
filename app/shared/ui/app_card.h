#pragma once

// Cards, badges and separators: the boxes screens are laid out with.

#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/interaction.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace tessarin::ui {

// A box with a 1 px border around one child. With a tap action it becomes focusable and
// clickable, with the hover and press overlay (200 ms) and the focus outline.
class AppCard : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QMargins padding = QMargins(16, 16, 16, 16);
        QMargins margin = {};
        double radius = 8;
        std::optional<QColor> background = std::nullopt; // the theme's card colour
        std::optional<QColor> border = std::nullopt; // the hairline
        std::function<void()> onTap = {};
        QString semanticLabel = {};
    };
    AppCard(QWidget* content, Options options, QWidget* parent = nullptr);

    bool isInteractive() const { return bool(m_options.onTap); }
    QColor overlayColor() const { return m_overlay; }
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setStates(theme::InteractionStates states);

    Options m_options;
    theme::InteractionStates m_states;
    QColor m_overlay = Qt::transparent;
    QVariantAnimation* m_animation = nullptr;
    QWidget* m_box = nullptr;
};

enum class AppBadgeVariant { defaultVariant, secondary, destructive, success };

// A short text on a tinted pill (corner radius 6, padding 8 x 4).
class AppBadge : public QWidget {
    Q_OBJECT

public:
    AppBadge(QString text, AppBadgeVariant variant = AppBadgeVariant::defaultVariant, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QColor fillColor() const;
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    AppBadgeVariant m_variant;
};

// A 0.5 px line in outlineVariant with 16 px margins on both sides of the line.
class AppSeparator : public QWidget {
    Q_OBJECT

public:
    explicit AppSeparator(Qt::Orientation axis = Qt::Horizontal, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_axis;
};

// The second separator record: whatever orientation it is given, it draws a horizontal one.
class PlainSeparator : public AppSeparator {
    Q_OBJECT

public:
    explicit PlainSeparator(Qt::Orientation = Qt::Horizontal, QWidget* parent = nullptr)
        : AppSeparator(Qt::Horizontal, parent)
    {
    }
};

// A 36 x 36 tile with the table-chart icon, for the leading edge of table rows.
class AppTableLeading : public QWidget {
    Q_OBJECT

public:
    explicit AppTableLeading(theme::Glyph icon = theme::Glyph::tableChart, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    theme::Glyph m_icon;
};

} // namespace tessarin::ui
