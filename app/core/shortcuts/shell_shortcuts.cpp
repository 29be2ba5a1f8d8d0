#include "app/core/shortcuts/shell_shortcuts.h"

#include "app/core/shortcuts/arrow_focus_traversal.h"
#include "app/core/shortcuts/tab_shortcuts.h"
#include "app/platform/overlay/overlay_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace tessarin::shortcuts {

namespace {

    bool isKey(KeyPress const& press, Qt::Key key, quint32 scanCode)
    {
        return press.key == key || (scanCode != 0 && press.scanCode == scanCode);
    }

}

// ---- ShortcutScope

ShortcutScope::ShortcutScope(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    // The fallback handler: every key event passes the application's filter first at the
    // window it arrives at, before the window hands it to the focused widget.
    qApp->installEventFilter(this);
}

ShortcutScope::~ShortcutScope() { qApp->removeEventFilter(this); }

bool ShortcutScope::focusIsWithin() const
{
    // While a popup menu is open it has the keys, though Qt leaves the focus widget where
    // it was.
    QWidget const* focused = QApplication::focusWidget();
    if (QWidget const* popup = QApplication::activePopupWidget())
        focused = popup->focusWidget() ? popup->focusWidget() : popup;
    return focused && (focused == this || isAncestorOf(focused));
}

void ShortcutScope::keyPressEvent(QKeyEvent* event)
{
    if (handleScopedKey(KeyPress::from(*event))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ShortcutScope::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        auto const press = KeyPress::from(*static_cast<QKeyEvent*>(event));
        if (handleFallbackKey(press))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- SidebarShortcuts

SidebarShortcuts::SidebarShortcuts(QWidget* child, SidebarShortcutActions actions, QWidget* parent)
    : ShortcutScope(child, parent)
    , m_actions(std::move(actions))
{
    auto call = [](std::function<void()> const& f) {
        return [f] {
            if (f)
                f();
        };
    };
    m_bindings = panelStartShortcutBindings(
        call(m_actions.openPanelStart), [] { return isTextInput(QApplication::focusWidget()); });
    for (Activator const& activator : commandChords(Qt::Key_B))
        m_bindings.push_back({ activator, call(m_actions.toggleLeft) });
    for (Activator const& activator : commandChords(Qt::Key_B, kOpt))
        m_bindings.push_back({ activator, call(m_actions.toggleRight) });
}

bool SidebarShortcuts::handleScopedKey(KeyPress const& press) { return dispatch(m_bindings, press); }

bool SidebarShortcuts::handleFallbackKey(KeyPress const& press)
{
    if (!press.isDown())
        return false;
    if (isPanelStartShortcut(press)) {
        if (focusIsWithin())
            return false;
        // A dialog or a page above the shell keeps Cmd+T for itself.
        if (m_actions.routeIsCurrent && !m_actions.routeIsCurrent())
            return false;
        if (m_actions.openPanelStart)
            m_actions.openPanelStart();
        return true;
    }
    if (isKey(press, Qt::Key_B, kScanCodeB)) {
        if (focusIsWithin() || press.shift || (!press.cmd && !press.ctrl))
            return false;
        auto const& action = press.opt ? m_actions.toggleRight : m_actions.toggleLeft;
        if (action)
            action();
        return true;
    }
    return false;
}

// ---- QuickOpenShortcuts

QuickOpenShortcuts::QuickOpenShortcuts(QWidget* child, QuickOpenShortcutActions actions, QWidget* parent)
    : ShortcutScope(child, parent)
    , m_actions(std::move(actions))
{
    auto fire = [this] {
        if (m_actions.fire)
            m_actions.fire();
    };
    auto explorer = [this] {
        if (m_actions.toggleExplorer)
            m_actions.toggleExplorer();
    };
    for (Activator const& activator : commandChords(Qt::Key_K, {}, Repeats::yes))
        m_bindings.push_back({ activator, fire });
    for (Activator const& activator : commandChords(Qt::Key_E, kShift, Repeats::yes))
        m_bindings.push_back({ activator, explorer });
}

bool QuickOpenShortcuts::handleScopedKey(KeyPress const& press) { return dispatch(m_bindings, press); }

bool QuickOpenShortcuts::handleFallbackKey(KeyPress const& press)
{
    if (!press.isDown() || focusIsWithin())
        return false;
    if (press.key == Qt::Key_E && press.shift && (press.cmd || press.ctrl)) {
        if (m_actions.toggleExplorer)
            m_actions.toggleExplorer();
        return true;
    }
    if (press.key == Qt::Key_K && (press.cmd || press.ctrl)) {
        if (m_actions.fire)
            m_actions.fire();
        return true;
    }
    return false;
}

// ---- NewChatShortcuts

NewChatShortcuts::NewChatShortcuts(QWidget* child, std::function<void()> onNewChat, bool enabled, QWidget* parent)
    : ShortcutScope(child, parent)
    , m_onNewChat(std::move(onNewChat))
    , m_enabled(enabled)
{
}

bool NewChatShortcuts::routeIsCurrent() const
{
    if (m_routeIsCurrent)
        return m_routeIsCurrent();
    // Without word from the page: a dialog or sheet of the window's overlay layer, a popup
    // menu or a modal window lies above it.
    if (auto const* overlay = overlay::OverlayHost::of(this);
        overlay && overlay->canPop() && overlay->routeOf(this) != overlay->current())
        return false;
    if (QApplication::activePopupWidget())
        return false;
    QWidget const* modal = QApplication::activeModalWidget();
    return !modal || modal == window();
}

bool NewChatShortcuts::fire()
{
    if (!m_enabled)
        return false;
    if (!routeIsCurrent())
        return false;
    if (!shellPaneOwnsShortcuts(this, AppFocusPane::content))
        return false;
    if (m_onNewChat)
        m_onNewChat();
    return true;
}

bool NewChatShortcuts::handleScopedKey(KeyPress const& press)
{
    if (!m_enabled)
        return false;
    auto const chords = commandChords(Qt::Key_N);
    bool const matched = std::ranges::any_of(chords, [&](Activator const& a) { return a.matches(press); });
    return matched && fire();
}

bool NewChatShortcuts::handleFallbackKey(KeyPress const& press)
{
    if (!m_enabled || !press.isDown())
        return false;
    if (!isKey(press, Qt::Key_N, kScanCodeN) || press.opt || press.shift || press.cmd == press.ctrl)
        return false;
    if (focusIsWithin())
        return false;
    return fire();
}

}
