#pragma once

// The keyboard focus outline of rows, cards and icon buttons: a 1.5 px line in the focus
// ring colour, drawn over a control while the focus is inside it and the user is using the
// keyboard. Pointer use hides it. It is a sibling overlay that lets the pointer through, so
// it may draw outside the control's own rectangle without being clipped by it.

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace tessarin::ui {

class FocusRing : public QWidget {
    Q_OBJECT

public:
    // Rings `child` (which must have a parent); the ring lives as long as the child.
    static FocusRing* wrap(QWidget* child, double radius, QMargins inset = {}, bool enabled = true);

    void setEnabledRing(bool enabled);
    // Whether the outline is drawn now.
    bool isShowing() const { return m_showing; }
    QWidget* child() const { return m_child; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing(QWidget* child, double radius, QMargins inset, bool enabled);
    void update();
    void place();

    QPointer<QWidget> m_child;
    double m_radius;
    QMargins m_inset;
    bool m_enabled;
    bool m_showing = false;
};

// Paints the outline inside `rect` (used by controls that draw their own ring).
void paintFocusOutline(QPainter& painter, QRectF const& rect, double radius);
// Whether `widget` or one of its descendants holds the focus.
bool focusIsWithin(QWidget const* widget);

} // namespace tessarin::ui
