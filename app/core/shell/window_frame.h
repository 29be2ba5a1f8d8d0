#pragma once
// The frameless window's own frame: resizing by its edges and moving by the caption bar.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tessarin::shell {

// The window edges a point lies on, for a window of the given size: within `border`
// logical pixels of an edge. None when the point is inside.
Qt::Edges resizeEdgesAt(QPointF position, QSize windowSize, int border);

// Lets the user resize a frameless window by dragging within a few pixels of its edges;
// the system does the resizing. It adds no margin and draws nothing.
class WindowResizeArea : public QObject {
    Q_OBJECT
public:
    WindowResizeArea(QWidget* inside, int border);
    ~WindowResizeArea() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_inside;
    int m_border;
};

// The empty part of the App's caption bar: dragging it moves the window, a double-click
// maximises or restores it.
class CaptionDragArea : public QWidget {
    Q_OBJECT
public:
    explicit CaptionDragArea(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The App's caption bar is this high; the host draws the window buttons inside its
// leading inset when the window manager's decorations are off.
inline constexpr int kCaptionBarHeight = 44;
inline constexpr int kCaptionLeadingInset = 84;

}
