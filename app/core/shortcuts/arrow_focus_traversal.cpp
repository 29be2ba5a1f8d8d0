#include "app/core/shortcuts/arrow_focus_traversal.h"

#include "app/core/shortcuts/key_press.h"
#include "app/platform/overlay/route_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tessarin::shortcuts {

namespace {

    bool isAncestorOrSelf(QWidget const* ancestor, QWidget const* widget)
    {
        return ancestor && widget && (ancestor == widget || ancestor->isAncestorOf(widget));
    }

    bool isFocusScope(QWidget const* widget)
    {
        return qobject_cast<PaneFocusScope const*>(widget) || qobject_cast<ArrowFocusTraversal const*>(widget);
    }

    bool isPlainArrow(KeyPress const& p)
    {
        bool const arrow
            = p.key == Qt::Key_Up || p.key == Qt::Key_Down || p.key == Qt::Key_Left || p.key == Qt::Key_Right;
        return arrow && p.noModifiers();
    }

    QWidget* popupRouteRoot(QWidget const* widget, QWidget const* mainWindow)
    {
        for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
            // The window's overlay layer draws dialogs and sheets over the page.
            if (w->property(kPopupRouteProperty).toBool() || qobject_cast<overlay::RouteFrame*>(w))
                return w;
        }
        if (widget && widget->window() != mainWindow)
            return widget->window();
        return nullptr;
    }

    // Scrolls each enclosing scroll area just enough to show the target, in the direction of
    // travel only, so a wrap from the last control to the first does not scroll back.
    void reveal(QWidget* target, bool forward)
    {
        for (QWidget* w = target->parentWidget(); w; w = w->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(w);
            if (!area || !area->widget() || !area->widget()->isAncestorOf(target))
                continue;
            QWidget* viewport = area->viewport();
            QRect const r(target->mapTo(viewport, QPoint(0, 0)), target->size());
            QScrollBar* v = area->verticalScrollBar();
            QScrollBar* h = area->horizontalScrollBar();
            if (forward) {
                if (r.bottom() >= viewport->height())
                    v->setValue(v->value() + r.bottom() + 1 - viewport->height());
                if (r.right() >= viewport->width())
                    h->setValue(h->value() + r.right() + 1 - viewport->width());
            } else {
                if (r.top() < 0)
                    v->setValue(v->value() + r.top());
                if (r.left() < 0)
                    h->setValue(h->value() + r.left());
            }
        }
    }

}

// ---- ArrowFocusTraversal

ArrowFocusTraversal::ArrowFocusTraversal(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_controller(new PaneFocusController(this))
{
    setObjectName(QStringLiteral("Shortcuts: ArrowFocusTraversal"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    connect(qApp, &QApplication::focusChanged, this, &ArrowFocusTraversal::onFocusChanged);
    qApp->installEventFilter(this);
}

ArrowFocusTraversal::~ArrowFocusTraversal() { m_controller->dispose(); }

void ArrowFocusTraversal::setChild(QWidget* child)
{
    while (QLayoutItem* item = layout()->takeAt(0)) {
        if (item->widget())
            item->widget()->setParent(nullptr);
        delete item;
    }
    if (child)
        layout()->addWidget(child);
}

PaneFocusController* ArrowFocusTraversal::maybeOf(QWidget const* widget) { return PaneFocusController::of(widget); }

bool ArrowFocusTraversal::isOwnOverlayRoute(QWidget const* widget) const
{
    return qobject_cast<overlay::RouteFrame const*>(widget) && widget->window() == window();
}

bool ArrowFocusTraversal::inPopupRoute(QWidget const* widget) const
{
    return popupRouteRoot(widget, window()) != nullptr;
}

std::pair<bool, bool> ArrowFocusTraversal::arrowKeyOwnershipFor(QWidget const* widget) const
{
    bool owned = false;
    bool passthrough = false;
    if (!widget)
        return { owned, passthrough };
    for (QWidget const* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w == this)
            break;
        if (w->objectName() == QLatin1String(kTextEditingKeyPassthrough))
            passthrough = true;
        else if (w->property(kOwnsArrowKeysProperty).toBool())
            owned = true;
    }
    return { owned, passthrough };
}

void ArrowFocusTraversal::keyPressEvent(QKeyEvent* event)
{
    KeyPress const press = KeyPress::from(*event);
    QWidget* const current = QApplication::focusWidget();
    if (press.isRepeat() && isPlainArrow(press)) {
        auto const [owned, passthrough] = arrowKeyOwnershipFor(current);
        if (isTextInput(current) || owned || passthrough)
            event->ignore();
        else
            event->accept(); // holding an arrow moves the focus once
        return;
    }
    if (press.isDown() && isPlainArrow(press)) {
        bool const forward = press.key == Qt::Key_Down || press.key == Qt::Key_Right;
        if (moveFocus(forward))
            event->accept();
        else
            event->ignore();
        return;
    }
    if (press.isDown() && press.key == Qt::Key_Escape && press.noModifiers()) {
        if (clearFocus())
            event->accept();
        else
            event->ignore();
        return;
    }
    event->ignore();
}

bool ArrowFocusTraversal::eventFilter(QObject* watched, QEvent* event)
{
    // Qt's buttons move the focus along the Tab chain on arrow keys themselves, which
    // would land on text fields and ignore panes; for them the traversal decides.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && button->hasFocus() && !button->autoExclusive() && !button->group()
            && (isAncestorOf(button) || isOwnOverlayRoute(popupRouteRoot(button, window())))) {
            auto* key = static_cast<QKeyEvent*>(event);
            KeyPress const press = KeyPress::from(*key);
            if (isPlainArrow(press) && button->parentWidget()) {
                // Skip the button's own handling: the key travels outward from its parent
                // as if the button had declined it.
                key->setAccepted(false);
                QApplication::sendEvent(button->parentWidget(), key);
                return true;
            }
        }
    }
    // The window's overlay routes (dialogs, sheets) lie beside the routed content, not
    // inside it, and keep every key they do not use; the keys their controls declined are
    // looked at here, as they reach the route.
    if (event->type() == QEvent::KeyPress && isOwnOverlayRoute(qobject_cast<QWidget*>(watched))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    // With nothing focused, keys go to the window itself and never pass through here.
    if (event->type() == QEvent::KeyPress && watched == window()) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == window()) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return event->isAccepted();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ArrowFocusTraversal::moveFocus(bool forward)
{
    QWidget* current = QApplication::focusWidget();
    if (current == window())
        current = nullptr;
    if (isTextInput(current))
        return false;
    auto const [owned, passthrough] = arrowKeyOwnershipFor(current);
    if (passthrough)
        return false;
    if (owned)
        return true;

    QWidget* scope = nullptr;
    if (QWidget* popup = popupRouteRoot(current, window())) {
        scope = popup;
    } else if (QWidget* marker = m_controller->paneNodeFor(current)) {
        scope = marker;
    } else if (!current || !isAncestorOrSelf(this, current)) {
        scope = m_controller->fallbackScope();
        current = nullptr;
    } else {
        scope = this;
    }
    if (!scope)
        return false;

    QList<QWidget*> const list = PaneFocusController::nodesInScope(scope);
    if (list.isEmpty())
        return false;
    qsizetype const n = list.size();
    qsizetype const i = current ? list.indexOf(current) : -1;
    qsizetype const target = i < 0 ? (forward ? 0 : n - 1) : (forward ? (i + 1) % n : (i - 1 + n) % n);
    QWidget* next = list[target];
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    reveal(next, forward);
    return true;
}

bool ArrowFocusTraversal::clearFocus()
{
    QWidget* current = QApplication::focusWidget();
    if (!current)
        return false;
    if (inPopupRoute(current))
        return false;
    if (m_controller->paneFor(current) || isFocusScope(current)) {
        current->clearFocus();
        return true;
    }
    return false;
}

void ArrowFocusTraversal::onFocusChanged(QWidget*, QWidget* now)
{
    // A popup that opens with nothing focused inside gets its first control, text fields
    // included, once it is laid out, unless it focused something itself by then.
    QWidget* popup = now ? popupRouteRoot(now, window()) : nullptr;
    if (!popup || now != popup || m_waitingScopes.contains(popup))
        return;
    m_waitingScopes.append(popup);
    QTimer::singleShot(0, this, [this, scope = QPointer<QWidget>(popup)] {
        m_waitingScopes.removeAll(scope);
        m_waitingScopes.removeAll(nullptr);
        if (!scope || QApplication::focusWidget() != scope.data() || !scope->isVisible())
            return;
        QList<QWidget*> const list = PaneFocusController::nodesInScope(scope, true);
        if (!list.isEmpty())
            list.first()->setFocus(Qt::PopupFocusReason);
    });
}

}
