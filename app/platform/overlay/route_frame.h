#pragma once

// The full-window widget of one overlay route: paints the scrim, holds the content, closes
// the route on a tap of the barrier or on Escape (when the route allows it) and keeps Tab
// focus inside the route.

#include "app/platform/overlay/overlay_route.h"

#include <QWidget>

namespace tessarin::overlay {

class RouteFrame : public QWidget {
    Q_OBJECT

public:
    RouteFrame(QWidget* window, OverlayRoute* route, QWidget* content, QColor barrierColor);

    QWidget* content() const { return m_content; }
    // Places the content for the current window size.
    void relayout();

    DialogOptions dialogOptions;
    SheetOptions sheetOptions;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool onBarrier(QPoint position) const;

    QPointer<OverlayRoute> m_route;
    QPointer<QWidget> m_content;
    QColor m_barrierColor;
    bool m_pressedOnBarrier = false;
};

} // namespace tessarin::overlay
