#include "app/core/shortcuts/arrow_focus_traversal.h"

#include "app/core/shortcuts/key_press.h"
#include "app/platform/overlay/route_frame.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tessarin::shortcuts {

namespace {

constexpr AppFocusPane kFallbackOrder[] = { AppFocusPane::content, AppFocusPane::detail, AppFocusPane::topBar,
    AppFocusPane::sidebar, AppFocusPane::bottomNavigation };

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
    bool const arrow = p.key == Qt::Key_Up || p.key == Qt::Key_Down || p.key == Qt::Key_Left || p.key == Qt::Key_Right;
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

// Reading order: top to bottom in bands of vertically overlapping controls, and along a
// band in the text direction.
void sortInReadingOrder(QList<QWidget*>& widgets)
{
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Placed> placed;
    placed.reserve(widgets.size());
    for (QWidget* w : widgets)
        placed.push_back({ w, QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()) });
    std::stable_sort(placed.begin(), placed.end(), [](Placed const& a, Placed const& b) { return a.rect.top() < b.rect.top(); });
    bool const rtl = QApplication::layoutDirection() == Qt::RightToLeft;
    widgets.clear();
    std::size_t i = 0;
    while (i < placed.size()) {
        QRect const band = placed[i].rect;
        std::size_t j = i + 1;
        while (j < placed.size() && placed[j].rect.top() < band.bottom())
            ++j;
        std::stable_sort(placed.begin() + i, placed.begin() + j, [rtl](Placed const& a, Placed const& b) {
            return rtl ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
        });
        for (std::size_t k = i; k < j; ++k)
            widgets.append(placed[k].widget);
        i = j;
    }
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

QString paneName(AppFocusPane pane)
{
    switch (pane) {
    case AppFocusPane::topBar:
        return QStringLiteral("topBar");
    case AppFocusPane::sidebar:
        return QStringLiteral("sidebar");
    case AppFocusPane::content:
        return QStringLiteral("content");
    case AppFocusPane::detail:
        return QStringLiteral("detail");
    case AppFocusPane::bottomNavigation:
        return QStringLiteral("bottomNavigation");
    }
    return {};
}

bool canRequestShortcutFocus(QWidget const* w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && w->width() > 0 && w->height() > 0;
}

bool isTextInput(QWidget const* widget)
{
    for (QWidget const* w = widget; w; w = w->parentWidget()) {
        if (auto const* line = qobject_cast<QLineEdit const*>(w))
            return !line->isReadOnly();
        if (auto const* text = qobject_cast<QTextEdit const*>(w))
            return !text->isReadOnly();
        if (auto const* plain = qobject_cast<QPlainTextEdit const*>(w))
            return !plain->isReadOnly();
        if (qobject_cast<QAbstractSpinBox const*>(w))
            return true;
        if (auto const* combo = qobject_cast<QComboBox const*>(w))
            return combo->isEditable();
    }
    return false;
}

// ---- PaneFocusController

PaneFocusController::PaneFocusController(QObject* parent)
    : QObject(parent)
{
}

PaneFocusController::~PaneFocusController() { dispose(); }

void PaneFocusController::attach(AppFocusPane pane, QWidget* marker)
{
    if (m_disposed || !marker)
        return;
    auto it = std::find_if(m_markers.begin(), m_markers.end(), [pane](auto const& e) { return e.first == pane; });
    if (it != m_markers.end())
        it->second = marker;
    else
        m_markers.emplace_back(pane, marker);
    if (!m_focusConnection)
        m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &PaneFocusController::onFocusChanged);
}

void PaneFocusController::detach(AppFocusPane pane, QWidget* marker)
{
    std::erase_if(m_markers, [pane, marker](auto const& e) { return e.first == pane && e.second == marker; });
    if (m_active == pane)
        m_active.reset();
}

void PaneFocusController::attachShortcutTarget(AppFocusPane pane, QWidget* target)
{
    if (m_disposed || !target)
        return;
    auto& list = m_targets[int(pane)];
    if (!list.contains(target))
        list.append(target);
}

void PaneFocusController::detachShortcutTarget(AppFocusPane pane, QWidget* target)
{
    auto it = m_targets.find(int(pane));
    if (it == m_targets.end())
        return;
    it->removeAll(target);
    it->removeAll(nullptr);
    if (it->isEmpty())
        m_targets.erase(it);
}

void PaneFocusController::activate(AppFocusPane pane)
{
    if (!m_disposed)
        m_active = pane;
}

QWidget* PaneFocusController::marker(AppFocusPane pane) const
{
    for (auto const& [p, w] : m_markers) {
        if (p == pane)
            return w;
    }
    return nullptr;
}

std::optional<AppFocusPane> PaneFocusController::paneFor(QWidget const* widget) const
{
    if (!widget)
        return std::nullopt;
    for (auto const& [pane, marker] : m_markers) {
        if (isAncestorOrSelf(marker, widget))
            return pane;
    }
    return std::nullopt;
}

QWidget* PaneFocusController::paneNodeFor(QWidget const* widget) const
{
    auto const pane = paneFor(widget);
    return pane ? marker(*pane) : nullptr;
}

bool PaneFocusController::requestShortcutFocus(AppFocusPane pane)
{
    if (m_disposed)
        return false;
    QList<QPointer<QWidget>> const targets = m_targets.value(int(pane));
    for (QWidget* target : targets) {
        if (canRequestShortcutFocus(target)) {
            target->setFocus(Qt::ShortcutFocusReason);
            m_active = pane;
            return true;
        }
    }
    QWidget* const scope = marker(pane);
    if (canRequestShortcutFocus(scope)) {
        scope->setFocus(Qt::ShortcutFocusReason);
        m_active = pane;
        return true;
    }
    return false;
}

QWidget* PaneFocusController::fallbackScope() const
{
    std::vector<AppFocusPane> order;
    if (m_active)
        order.push_back(*m_active);
    order.insert(order.end(), std::begin(kFallbackOrder), std::end(kFallbackOrder));
    for (AppFocusPane pane : order) {
        QWidget* scope = marker(pane);
        if (scope && !nodesInScope(scope).isEmpty())
            return scope;
    }
    return nullptr;
}

QList<QWidget*> PaneFocusController::nodesInScope(QWidget const* scope, bool includeTextInputs)
{
    QList<QWidget*> kept;
    if (!scope)
        return kept;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (isFocusScope(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // A window parented inside the scope is not part of it.
        if (w->window() != scope->window())
            continue;
        if (!canRequestShortcutFocus(w))
            continue;
        if (!includeTextInputs && isTextInput(w))
            continue;
        kept.append(w);
    }
    if (kept.size() >= 2)
        sortInReadingOrder(kept);
    return kept;
}

void PaneFocusController::dispose()
{
    m_disposed = true;
    if (m_focusConnection)
        disconnect(m_focusConnection);
    m_markers.clear();
    m_targets.clear();
}

void PaneFocusController::onFocusChanged(QWidget*, QWidget* now)
{
    if (auto const pane = paneFor(now))
        m_active = pane;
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

PaneFocusController* ArrowFocusTraversal::maybeOf(QWidget const* widget)
{
    for (QWidget const* w = widget; w; w = w->parentWidget()) {
        if (auto const* traversal = qobject_cast<ArrowFocusTraversal const*>(w))
            return traversal->m_controller->isDisposed() ? nullptr : traversal->m_controller;
    }
    return nullptr;
}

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

bool shellPaneOwnsShortcuts(QWidget const* context, AppFocusPane pane)
{
    PaneFocusController* controller = ArrowFocusTraversal::maybeOf(context);
    if (!controller)
        return true;
    if (auto const focused = controller->paneFor(QApplication::focusWidget()))
        return *focused == pane;
    if (auto const active = controller->activePane())
        return *active == pane;
    return pane == AppFocusPane::content;
}

// ---- PaneFocusScope

PaneFocusScope::PaneFocusScope(AppFocusPane pane, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_pane(pane)
{
    setObjectName(QStringLiteral("PaneFocusScope(%1)").arg(paneName(pane)));
    // The marker can hold the focus (so a pane can own the keyboard with no control
    // focused) but is never a stop of the arrow or Tab traversal.
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    qApp->installEventFilter(this);
    reattach();
}

PaneFocusScope::~PaneFocusScope()
{
    if (m_controller)
        m_controller->detach(m_pane, this);
}

void PaneFocusScope::reattach()
{
    PaneFocusController* controller = ArrowFocusTraversal::maybeOf(this);
    if (controller == m_controller)
        return;
    if (m_controller)
        m_controller->detach(m_pane, this);
    m_controller = controller;
    if (m_controller)
        m_controller->attach(m_pane, this);
}

bool PaneFocusScope::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        reattach();
    return QWidget::event(event);
}

bool PaneFocusScope::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isAncestorOrSelf(this, widget) && m_controller) {
            m_controller->activate(m_pane);
            // After the press is handled, so the pressed control may take the focus first.
            QTimer::singleShot(0, this, [this] {
                if (m_controller && m_controller->paneFor(QApplication::focusWidget()) != m_pane)
                    m_controller->requestShortcutFocus(m_pane);
            });
        }
    }
    return false;
}

// ---- PaneShortcutTarget

PaneShortcutTarget::PaneShortcutTarget(AppFocusPane pane, QWidget* target)
    : QObject(target)
    , m_pane(pane)
    , m_target(target)
{
    if (target)
        target->installEventFilter(this);
    reattach();
}

PaneShortcutTarget::~PaneShortcutTarget()
{
    if (m_controller && m_target)
        m_controller->detachShortcutTarget(m_pane, m_target);
}

void PaneShortcutTarget::reattach()
{
    PaneFocusController* controller = ArrowFocusTraversal::maybeOf(m_target);
    if (controller == m_controller)
        return;
    if (m_controller)
        m_controller->detachShortcutTarget(m_pane, m_target);
    m_controller = controller;
    if (m_controller)
        m_controller->attachShortcutTarget(m_pane, m_target);
}

bool PaneShortcutTarget::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        reattach();
    return false;
}

}
