#include "app/core/shortcuts/pane_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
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

    // A pane's marker, or a traversal: the widget that owns a controller.
    bool isFocusScope(QWidget const* widget)
    {
        return qobject_cast<PaneFocusScope const*>(widget)
            || (widget && widget->findChild<PaneFocusController*>(QString(), Qt::FindDirectChildrenOnly));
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
        std::stable_sort(
            placed.begin(), placed.end(), [](Placed const& a, Placed const& b) { return a.rect.top() < b.rect.top(); });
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
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && w->width() > 0
        && w->height() > 0;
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

PaneFocusController* PaneFocusController::of(QWidget const* widget)
{
    for (QWidget const* w = widget; w; w = w->parentWidget()) {
        if (auto* controller = w->findChild<PaneFocusController*>(QString(), Qt::FindDirectChildrenOnly))
            return controller->isDisposed() ? nullptr : controller;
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

bool shellPaneOwnsShortcuts(QWidget const* context, AppFocusPane pane)
{
    PaneFocusController* controller = PaneFocusController::of(context);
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
    PaneFocusController* controller = PaneFocusController::of(this);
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
    PaneFocusController* controller = PaneFocusController::of(m_target);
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
