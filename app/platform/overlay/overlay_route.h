#pragma once

// One entry of a window's overlay stack: a modal dialog or a bottom sheet, with a name, a
// barrier (the scrim that covers the window behind it) and a result that completes when the
// route is closed.

#include "app/platform/async/shared_future.h"

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace tessarin::overlay {

class OverlayHost;
class RouteFrame;

enum class RouteKind { Dialog, BottomSheet };

// The default scrim: black at 54 % opacity.
inline QColor defaultBarrierColor() { return QColor(0, 0, 0, 138); }

struct DialogOptions {
    QString name {};
    bool barrierDismissible = true;
    QColor barrierColor = defaultBarrierColor();
    // Space kept free between the dialog and the window's edges.
    QMargins insets { 40, 24, 40, 24 };
    // 0: no limit other than the window.
    int maxWidth = 0;
    // Take the full width inside the insets (up to maxWidth) instead of the content's own.
    bool fillWidth = false;
    // A fraction of the height inside the insets, instead of the content's own height.
    std::optional<double> heightFactor {};
};

struct SheetOptions {
    QString name {};
    bool barrierDismissible = true;
    QColor barrierColor = defaultBarrierColor();
    // The sheet is at most this part of the window's height, and at most maxWidth wide.
    double maxHeightFactor = 9.0 / 16.0;
    int maxWidth = 640;
};

// The host deletes a route soon after it closes (on a later turn of the event loop); code
// that keeps a route across awaits holds it in a QPointer or keeps closedResult() instead.
class OverlayRoute : public QObject {
    Q_OBJECT

public:
    // A route deleted while still open closes first: its scrim never stays behind.
    ~OverlayRoute() override;

    QString const& name() const { return m_name; }
    RouteKind kind() const { return m_kind; }
    QWidget* content() const;
    bool barrierDismissible() const { return m_barrierDismissible; }

    // Still on the stack.
    bool isActive() const { return !m_closed; }
    // The top of the stack.
    bool isCurrent() const;
    // Closes this route, wherever it is in the stack; its result becomes `result`.
    void pop(QVariant result = {});

    // Completes with the result once the route has been closed.
    async::SharedFuture<QVariant> closedResult() const { return m_result.future(); }

signals:
    void closed(QVariant const& result);

private:
    friend class OverlayHost;
    OverlayRoute(OverlayHost* host, RouteKind kind, QString name, bool barrierDismissible);

    QPointer<OverlayHost> m_host;
    RouteKind m_kind;
    QString m_name;
    bool m_barrierDismissible;
    bool m_closed = false;
    QPointer<RouteFrame> m_frame;
    QPointer<QWidget> m_previousFocus;
    async::SharedPromise<QVariant> m_result;
};

} // namespace tessarin::overlay
