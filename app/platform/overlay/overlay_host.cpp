#include "app/platform/overlay/overlay_host.h"

#include "app/platform/overlay/route_frame.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>

namespace tessarin::overlay {

namespace {
    char const* const hostProperty = "tessarinOverlayHost";
}

OverlayRoute::OverlayRoute(OverlayHost* host, RouteKind kind, QString name, bool barrierDismissible)
    : QObject(host)
    , m_host(host)
    , m_kind(kind)
    , m_name(std::move(name))
    , m_barrierDismissible(barrierDismissible)
{
}

OverlayRoute::~OverlayRoute()
{
    if (!m_closed && m_host)
        m_host->close(this, QVariant());
}

QWidget* OverlayRoute::content() const { return m_frame ? m_frame->content() : nullptr; }

bool OverlayRoute::isCurrent() const { return !m_closed && m_host && m_host->isCurrent(this); }

void OverlayRoute::pop(QVariant result)
{
    if (!m_closed && m_host)
        m_host->close(this, result);
}

OverlayHost::OverlayHost(QWidget* window, async::Clock& clock)
    : QObject(window)
    , m_window(window)
    , m_clock(clock)
{
    window->setProperty(hostProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    window->installEventFilter(this);
}

OverlayHost::~OverlayHost()
{
    // The window is going away: routes still open end without a result. Their awaiting
    // coroutines resume on a later turn of the event loop, not inside the window's destructor.
    for (auto const& route : m_routes) {
        if (!route)
            continue;
        route->m_closed = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [promise = route->m_result] {
                auto copy = promise;
                copy.setValue(QVariant());
            },
            Qt::QueuedConnection);
    }
}

OverlayHost* OverlayHost::install(QWidget* window, async::Clock& clock)
{
    window = window->window();
    if (auto* existing = of(window))
        return existing;
    return new OverlayHost(window, clock);
}

OverlayHost* OverlayHost::of(QWidget const* widget)
{
    if (!widget)
        return nullptr;
    auto* object = widget->window()->property(hostProperty).value<QObject*>();
    return qobject_cast<OverlayHost*>(object);
}

OverlayRoute* OverlayHost::showDialog(QWidget* content, DialogOptions options)
{
    return push(
        RouteKind::Dialog, content, options.name, options.barrierDismissible, options.barrierColor, &options, nullptr);
}

OverlayRoute* OverlayHost::showBottomSheet(QWidget* content, SheetOptions options)
{
    return push(RouteKind::BottomSheet, content, options.name, options.barrierDismissible, options.barrierColor,
        nullptr, &options);
}

OverlayRoute* OverlayHost::push(RouteKind kind, QWidget* content, QString name, bool dismissible, QColor barrier,
    DialogOptions const* dialog, SheetOptions const* sheet)
{
    QWidget* previousFocus = QApplication::focusWidget();
    // A control the content focused itself before it was shown keeps the focus.
    QPointer<QWidget> const ownChoice = content->focusWidget();
    auto* route = new OverlayRoute(this, kind, std::move(name), dismissible);
    auto* frame = new RouteFrame(m_window, route, content, barrier);
    if (dialog)
        frame->dialogOptions = *dialog;
    if (sheet)
        frame->sheetOptions = *sheet;
    route->m_frame = frame;
    // Content deleted by its owner ends the route rather than leaving an empty scrim.
    connect(content, &QObject::destroyed, route, [route] { route->pop(); });
    route->m_previousFocus = previousFocus;
    m_routes.append(route);
    frame->relayout();
    frame->show();
    frame->raise();

    // The first control of the route takes the keyboard, or the frame itself so that Escape
    // and the route's own shortcuts work.
    QWidget* first = nullptr;
    bool const ownChoiceUsable = ownChoice && (ownChoice == content || content->isAncestorOf(ownChoice))
        && ownChoice->focusPolicy() != Qt::NoFocus && ownChoice->isEnabled() && ownChoice->isVisibleTo(content);
    if (ownChoiceUsable)
        first = ownChoice;
    else if (content->focusPolicy() & Qt::TabFocus)
        first = content;
    for (auto* widget : content->findChildren<QWidget*>()) {
        if (first)
            break;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(content))
            first = widget;
    }
    (first ? first : frame)->setFocus(Qt::PopupFocusReason);
    emit routesChanged();
    return route;
}

void OverlayHost::close(OverlayRoute* route, QVariant const& result)
{
    if (route->m_closed)
        return;
    route->m_closed = true;
    bool const wasCurrent = current() == route;
    m_routes.removeAll(QPointer<OverlayRoute>(route));
    m_routes.removeAll(QPointer<OverlayRoute>());
    QPointer<QWidget> const previousFocus = route->m_previousFocus;
    if (auto* frame = route->m_frame.data()) {
        frame->hide();
        frame->deleteLater();
    }
    if (wasCurrent) {
        // The control that had the focus when this route opened gets it back: a control of
        // the route now on top (so that route's own shortcuts work again) or of the page.
        // A route on top that did not hold it takes the focus itself.
        auto* top = current();
        RouteFrame* topFrame = top ? top->m_frame.data() : nullptr;
        bool const restorable = previousFocus && previousFocus->isVisible()
            && (topFrame ? topFrame->isAncestorOf(previousFocus) : routeOf(previousFocus) == nullptr);
        if (restorable)
            previousFocus->setFocus(Qt::PopupFocusReason);
        else if (topFrame)
            topFrame->setFocus(Qt::PopupFocusReason);
    }
    emit routesChanged();
    emit route->closed(result);
    auto promise = route->m_result;
    route->deleteLater();
    promise.setValue(result);
}

QList<OverlayRoute*> OverlayHost::routes() const
{
    QList<OverlayRoute*> list;
    for (auto const& route : m_routes)
        if (route)
            list << route.data();
    return list;
}

OverlayRoute* OverlayHost::current() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

bool OverlayHost::pop(QVariant result)
{
    auto* top = current();
    if (!top)
        return false;
    close(top, result);
    return true;
}

OverlayRoute* OverlayHost::routeOf(QWidget const* widget) const
{
    for (auto const& route : m_routes) {
        if (!route || !route->m_frame)
            continue;
        for (auto const* w = widget; w; w = w->parentWidget()) {
            if (w == route->m_frame)
                return route.data();
        }
    }
    return nullptr;
}

MessageBar* OverlayHost::showMessage(MessageOptions options)
{
    hideCurrentMessage(MessageCloseReason::Replaced);
    auto const duration = options.duration;
    auto* bar = new MessageBar(std::move(options), m_window);
    m_message = bar;
    connect(bar, &MessageBar::closeRequested, this, [this, bar](MessageCloseReason reason) {
        if (m_message == bar)
            hideCurrentMessage(reason);
    });
    placeMessage();
    bar->show();
    // Messages sit above the page but under the routes' scrims.
    bar->raise();
    for (auto const& route : m_routes)
        if (route && route->m_frame)
            route->m_frame->raise();
    if (duration)
        m_messageTimer = m_clock.callAfter(*duration, [this, bar] {
            if (m_message == bar)
                hideCurrentMessage(MessageCloseReason::Timeout);
        });
    return bar;
}

void OverlayHost::hideCurrentMessage(MessageCloseReason reason)
{
    m_messageTimer.reset();
    MessageBar* bar = m_message.data();
    m_message = nullptr;
    if (!bar)
        return;
    bar->hide();
    bar->deleteLater();
    emit messageClosed(reason);
}

void OverlayHost::placeMessage()
{
    if (!m_message)
        return;
    constexpr int gap = 16;
    int const windowWidth = m_window->width();
    // Wide windows show a floating message of fixed width; narrow ones span the window.
    int const width = windowWidth > 600 ? 420 : std::max(0, windowWidth - 2 * gap);
    int const height
        = m_message->heightForWidth(width) > 0 ? m_message->heightForWidth(width) : m_message->sizeHint().height();
    m_message->setGeometry((windowWidth - width) / 2, m_window->height() - height - gap, width, height);
}

void OverlayHost::relayout()
{
    for (auto const& route : m_routes)
        if (route && route->m_frame)
            route->m_frame->relayout();
    placeMessage();
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        relayout();
    return QObject::eventFilter(watched, event);
}

} // namespace tessarin::overlay
