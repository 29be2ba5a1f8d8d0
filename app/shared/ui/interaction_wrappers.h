#pragma once

// Wrappers that give rows, cards and icon buttons one behaviour for keyboard activation,
// hover and press, and hover-only actions. Each holds one child and adds no logic of its own.

#include "app/shared/theme/interaction.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tessarin::ui {

// A widget that holds one child filling it.
class SingleChildHost : public QWidget {
    Q_OBJECT

public:
    explicit SingleChildHost(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }

private:
    QPointer<QWidget> m_child;
};

// Focusable and clickable: Enter and Space (key repeats included) and a primary click run
// `tapped`. Screen readers see a button with the semantic label. The focus outline shows
// while it has the focus in keyboard highlight mode.
class FocusableTap : public SingleChildHost {
    Q_OBJECT

public:
    FocusableTap(QWidget* child, QString semanticLabel, double radius = theme::roundSupa, QWidget* parent = nullptr);
    bool showsHighlight() const { return m_showHighlight; }

signals:
    void tapped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateHighlight();

    double m_radius;
    bool m_showHighlight = false;
    bool m_pressedInside = false;
};

// A background that follows the pointer: the idle colour, the hover colour while hovered,
// the press colour while pressed, changing over 120 ms (ease-out). It handles no taps.
class HoverHighlight : public SingleChildHost {
    Q_OBJECT

public:
    struct Options {
        double radius = theme::roundSupa;
        QColor idleColor = Qt::transparent;
        std::optional<QColor> hoverColor = std::nullopt; // surfaceContainer when none
        std::optional<QColor> pressColor = std::nullopt; // the hover colour when none
        std::optional<theme::BorderSide> idleBorder = std::nullopt;
        std::optional<theme::BorderSide> hoverBorder = std::nullopt;
        bool enabled = true;
        int durationMs = 120;
    };
    HoverHighlight(QWidget* child, Options options, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    void setHighlightEnabled(bool enabled);
    // The colour the background is heading to.
    QColor targetColor() const;
    QColor currentColor() const { return m_current; }
    theme::BorderSide currentBorder() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);
    void setPressed(bool pressed);
    void animateTo(QColor target);

    Options m_options;
    bool m_hovered = false;
    bool m_pressed = false;
    QColor m_current;
    QVariantAnimation* m_animation = nullptr;
};

// Shows or hides a widget by fading it: 150 ms in, 300 ms out. Hidden, it lets the pointer
// through.
class HoverFade : public QObject {
    Q_OBJECT

public:
    HoverFade(QWidget* target, bool visible);
    void setShown(bool visible);
    bool isShown() const { return m_visible; }
    double opacity() const;

private:
    QPointer<QWidget> m_target;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_visible;
};

// Tells whether hover-only content should show: always when asked to, before the pointer
// has ever entered, while the pointer is inside, and while the focus is inside.
class HoverScope : public SingleChildHost {
    Q_OBJECT

public:
    HoverScope(QWidget* child, bool alwaysVisible = false, QWidget* parent = nullptr);
    bool contentVisible() const;

signals:
    void contentVisibleChanged(bool visible);

protected:
    bool event(QEvent* event) override;

private:
    void recompute();

    bool m_alwaysVisible;
    bool m_hovered = false;
    bool m_pointerSeen = false;
    bool m_focusInside = false;
    bool m_lastVisible = true;
};

} // namespace tessarin::ui
