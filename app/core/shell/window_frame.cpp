#include "app/core/shell/window_frame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace tessarin::shell {

Qt::Edges resizeEdgesAt(QPointF position, QSize windowSize, int border)
{
    Qt::Edges edges;
    if (position.x() < border)
        edges |= Qt::LeftEdge;
    if (position.x() >= windowSize.width() - border)
        edges |= Qt::RightEdge;
    if (position.y() < border)
        edges |= Qt::TopEdge;
    if (position.y() >= windowSize.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

WindowResizeArea::WindowResizeArea(QWidget* inside, int border)
    : QObject(inside)
    , m_inside(inside)
    , m_border(border)
{
    qApp->installEventFilter(this);
}

WindowResizeArea::~WindowResizeArea() { qApp->removeEventFilter(this); }

bool WindowResizeArea::eventFilter(QObject* watched, QEvent* event)
{
    // Presses are looked at once, as they reach the window, before any widget takes them.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType() || !m_inside)
        return false;
    auto* window = static_cast<QWindow*>(watched);
    if (window != m_inside->window()->windowHandle() || window->visibility() == QWindow::Maximized
        || window->visibility() == QWindow::FullScreen)
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton)
        return false;
    Qt::Edges const edges = resizeEdgesAt(press->position(), window->size(), m_border);
    if (!edges)
        return false;
    return window->startSystemResize(edges);
}

CaptionDragArea::CaptionDragArea(QWidget* parent)
    : QWidget(parent)
{
}

void CaptionDragArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void CaptionDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QWidget* top = window();
        top->isMaximized() ? top->showNormal() : top->showMaximized();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

}
