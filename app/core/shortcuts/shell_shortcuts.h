#pragma once
// The shell's keyboard shortcuts: the sidebar and detail-panel toggles, quick open with the
// file explorer, and a new chat on the assistant page, each as a wrapper with scoped
// bindings and a window-wide fallback.

#include "app/core/shortcuts/activator.h"

#include <QWidget>

#include <functional>

namespace tessarin::shortcuts {

// The shell's keyboard shortcuts reach their actions on two paths:
//  - scoped bindings: while the focus is inside the wrapper and no focused control below
//    it has taken the key, the key climbs to the wrapper, which looks it up in its map;
//  - a fallback handler that sees every key of the application as it arrives at a window
//    and acts only when the focus is NOT inside the wrapper (nothing focused, or a dialog
//    or overlay outside the shell has it).
// Since the fallback steps aside whenever the focus is inside, one key press never
// triggers both.
class ShortcutScope : public QWidget {
    Q_OBJECT
public:
    ~ShortcutScope() override;

    // The fallback handler's decision for one key event: true when it handled the key.
    virtual bool handleFallbackKey(KeyPress const& press) = 0;
    // Whether the widget with the keyboard focus is this wrapper or lies below it. An open
    // popup menu has the keys, wherever Qt's focus widget stays meanwhile.
    bool focusIsWithin() const;

protected:
    ShortcutScope(QWidget* child, QWidget* parent);
    // The scoped bindings, asked at key time; true when the key was used.
    virtual bool handleScopedKey(KeyPress const& press) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Toggles of the left sidebar and the detail panel, and the detail panel's start tab.
struct SidebarShortcutActions {
    std::function<void()> toggleLeft;
    std::function<void()> toggleRight;
    std::function<void()> openPanelStart;
    // False while a dialog or another page lies above the shell; none: always current.
    std::function<bool()> routeIsCurrent;
};

class SidebarShortcuts : public ShortcutScope {
    Q_OBJECT
public:
    SidebarShortcuts(QWidget* child, SidebarShortcutActions actions, QWidget* parent = nullptr);
    bool handleFallbackKey(KeyPress const& press) override;

protected:
    bool handleScopedKey(KeyPress const& press) override;

private:
    SidebarShortcutActions m_actions;
    ActivatorMap m_bindings;
};

// Quick open (Cmd/Ctrl+K) and the file explorer (Cmd/Ctrl+Shift+E); both repeat.
struct QuickOpenShortcutActions {
    std::function<void()> fire;
    std::function<void()> toggleExplorer;
};

class QuickOpenShortcuts : public ShortcutScope {
    Q_OBJECT
public:
    QuickOpenShortcuts(QWidget* child, QuickOpenShortcutActions actions, QWidget* parent = nullptr);
    bool handleFallbackKey(KeyPress const& press) override;

protected:
    bool handleScopedKey(KeyPress const& press) override;

private:
    QuickOpenShortcutActions m_actions;
    ActivatorMap m_bindings;
};

// Cmd+N starts a new chat on the assistant page; on Linux, where Cmd is the Super key that
// desktops often keep for themselves, Ctrl+N is its other form. Only while the page is
// the shell's visible page, its route is current and the content pane owns the shortcuts.
class NewChatShortcuts : public ShortcutScope {
    Q_OBJECT
public:
    NewChatShortcuts(QWidget* child, std::function<void()> onNewChat, bool enabled, QWidget* parent = nullptr);

    // Whether the assistant page is the shell's visible page.
    void setShortcutsEnabled(bool enabled) { m_enabled = enabled; }
    bool shortcutsEnabled() const { return m_enabled; }
    // Whether the page's route is the current one. Without it, the page counts as current
    // unless a dialog or sheet of the window's overlay layer, a popup menu or a modal window
    // is open.
    void setRouteIsCurrent(std::function<bool()> routeIsCurrent) { m_routeIsCurrent = std::move(routeIsCurrent); }
    bool routeIsCurrent() const;

    bool handleFallbackKey(KeyPress const& press) override;
    // Starts the chat when everything allows it; false when the key is not used.
    bool fire();

protected:
    bool handleScopedKey(KeyPress const& press) override;

private:
    std::function<void()> m_onNewChat;
    bool m_enabled;
    std::function<bool()> m_routeIsCurrent;
};

}
