#include "app/platform/overlay/route_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessarin::overlay {

RouteFrame::RouteFrame(QWidget* window, OverlayRoute* route, QWidget* content, QColor barrierColor)
    : QWidget(window)
    , m_route(route)
    , m_content(content)
    , m_barrierColor(barrierColor)
{
    setObjectName(QStringLiteral("overlayRouteFrame"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    content->setParent(this);
    content->show();
}

void RouteFrame::relayout()
{
    auto* window = parentWidget();
    setGeometry(0, 0, window->width(), window->height());
    if (!m_content || !m_route)
        return;
    QRect const area = rect();
    QSize const minimum = m_content->minimumSize();
    QSize const maximum = m_content->maximumSize();
    QSize hint = m_content->sizeHint();
    if (!hint.isValid())
        hint = minimum;
    hint = hint.expandedTo(minimum).boundedTo(maximum);
    auto bound = [&](int width, int height) {
        return QSize(std::clamp(width, minimum.width(), std::max(minimum.width(), maximum.width())),
            std::clamp(height, minimum.height(), std::max(minimum.height(), maximum.height())));
    };
    if (m_route->kind() == RouteKind::Dialog) {
        auto const& o = dialogOptions;
        QRect const inner = area.marginsRemoved(o.insets);
        int width = o.fillWidth ? inner.width() : std::min(hint.width(), inner.width());
        if (o.maxWidth > 0)
            width = std::min(width, o.maxWidth);
        int height = o.heightFactor
            ? static_cast<int>(std::floor(inner.height() * std::clamp(*o.heightFactor, 0.0, 1.0)))
            : std::min(hint.height(), inner.height());
        QSize const size = bound(width, height);
        m_content->setGeometry(inner.x() + (inner.width() - size.width()) / 2,
            inner.y() + (inner.height() - size.height()) / 2, size.width(), size.height());
    } else {
        auto const& o = sheetOptions;
        int const width = o.maxWidth > 0 ? std::min(area.width(), o.maxWidth) : area.width();
        int const maxHeight = static_cast<int>(std::floor(area.height() * std::clamp(o.maxHeightFactor, 0.0, 1.0)));
        QSize const size = bound(width, std::min(hint.height(), maxHeight));
        m_content->setGeometry(
            (area.width() - size.width()) / 2, area.height() - size.height(), size.width(), size.height());
    }
}

void RouteFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_barrierColor);
}

bool RouteFrame::onBarrier(QPoint position) const { return !m_content || !m_content->geometry().contains(position); }

void RouteFrame::mousePressEvent(QMouseEvent* event)
{
    m_pressedOnBarrier = onBarrier(event->position().toPoint());
    event->accept();
}

void RouteFrame::mouseReleaseEvent(QMouseEvent* event)
{
    bool const tap = m_pressedOnBarrier && onBarrier(event->position().toPoint());
    m_pressedOnBarrier = false;
    event->accept();
    if (tap && m_route && m_route->barrierDismissible())
        m_route->pop();
}

void RouteFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_route
        && m_route->barrierDismissible()) {
        event->accept();
        m_route->pop();
        return;
    }
    // Keys that the route does not use stay inside it.
    event->accept();
}

bool RouteFrame::focusNextPrevChild(bool next)
{
    // Tab moves among the route's own controls and wraps around; focus never leaves the
    // route for the page behind the scrim.
    QList<QWidget*> candidates;
    for (auto* widget : findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(this))
            candidates << widget;
    }
    if (candidates.isEmpty())
        return true;
    // findChildren lists in creation order; the focus chain order is what Tab should follow.
    QList<QWidget*> ordered;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (candidates.contains(w))
            ordered << w;
    }
    if (ordered.isEmpty())
        ordered = candidates;
    qsizetype index = ordered.indexOf(focusWidget());
    if (index < 0)
        index = next ? -1 : 0;
    qsizetype const count = ordered.size();
    qsizetype const target = ((index + (next ? 1 : -1)) % count + count) % count;
    ordered[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace tessarin::overlay
