#pragma once

// The in-window overlay layer of a top-level window: a stack of modal routes (dialogs and
// bottom sheets) drawn over the window's content behind a scrim, and one transient message
// at a time at the bottom of the window, under any open route.
//
//   auto* host = OverlayHost::of(widget);
//   auto* route = host->showDialog(new DetailDialog, { .name = "detail" });
//   QVariant result = co_await route->closedResult();

#include "app/platform/async/clock.h"
#include "app/platform/overlay/message_bar.h"
#include "app/platform/overlay/overlay_route.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace tessarin::overlay {

class OverlayHost : public QObject {
    Q_OBJECT

public:
    // The host of `window` (a top-level widget), made on first use.
    static OverlayHost* install(QWidget* window, async::Clock& clock = async::systemClock());
    // The host of the window that holds `widget`, or null when none was installed.
    static OverlayHost* of(QWidget const* widget);

    ~OverlayHost() override;

    QWidget* window() const { return m_window; }

    // The host takes `content` over and deletes it when the route closes.
    OverlayRoute* showDialog(QWidget* content, DialogOptions options = {});
    OverlayRoute* showBottomSheet(QWidget* content, SheetOptions options = {});

    QList<OverlayRoute*> routes() const;
    OverlayRoute* current() const;
    bool canPop() const { return current() != nullptr; }
    bool isCurrent(OverlayRoute const* route) const { return route && current() == route; }
    // Closes the top route; false when there is none.
    bool pop(QVariant result = {});
    // The route whose content holds `widget`, or null.
    OverlayRoute* routeOf(QWidget const* widget) const;

    // Shows a message in place of the one showing now.
    MessageBar* showMessage(MessageOptions options);
    void hideCurrentMessage(MessageCloseReason reason = MessageCloseReason::Hidden);
    MessageBar* currentMessage() const { return m_message; }

signals:
    void routesChanged();
    void messageClosed(tessarin::overlay::MessageCloseReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OverlayRoute;
    OverlayHost(QWidget* window, async::Clock& clock);

    OverlayRoute* push(RouteKind kind, QWidget* content, QString name, bool dismissible, QColor barrier,
        DialogOptions const* dialog, SheetOptions const* sheet);
    void close(OverlayRoute* route, QVariant const& result);
    void relayout();
    void placeMessage();

    QWidget* m_window;
    async::Clock& m_clock;
    QList<QPointer<OverlayRoute>> m_routes;
    QPointer<MessageBar> m_message;
    std::unique_ptr<async::ClockTimer> m_messageTimer;
};

} // namespace tessarin::overlay
