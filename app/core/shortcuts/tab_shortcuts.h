#pragma once
// The shortcut vocabulary of tabbed areas: cycling, the documents' tab commands, closing a
// tab and the detail panel's start tab.

#include "app/core/shortcuts/activator.h"

#include <functional>
#include <optional>

namespace tessarin::shortcuts {

// The documents area and the detail panel bind these to their own tab operations.

enum class TabCycleDirection { next, previous };

// The chords that cycle through tabs, all repeating while held; the bindings and the
// matcher below both come from this table.
std::vector<std::pair<Activator, TabCycleDirection>> const& tabCycleActivatorTable();
ActivatorMap tabCycleShortcuts(std::function<void()> onNext, std::function<void()> onPrevious);
std::optional<TabCycleDirection> tabCycleDirectionForKey(KeyPress const& press);

enum class DocsTabCommandKind { newTab, closeTab, reopenTab, selectTab };

struct DocsTabCommand {
    DocsTabCommandKind kind = DocsTabCommandKind::newTab;
    int index = 0;
    bool last = false;
    friend bool operator==(DocsTabCommand const&, DocsTabCommand const&) = default;
};

// The 24 chords of the documents' tab commands, in their fixed order.
std::vector<std::pair<Activator, DocsTabCommand>> const& docsTabActivatorTable();

// Binds every table entry except the new-tab chords: Cmd+T and Ctrl+T belong to the detail
// panel's start tab. onNew is accepted for symmetry and never bound.
ActivatorMap docsTabCommandBindings(std::function<void()> onClose, std::function<void()> onNew,
    std::function<void()> onReopen, std::function<void(int index, bool last)> onSelect);
std::optional<DocsTabCommand> docsTabCommandForKey(KeyPress const& press);

ActivatorMap closeTabShortcutBindings(std::function<void()> onClose);
bool isCloseTabShortcut(KeyPress const& press);

// Cmd+T and Ctrl+T open the detail panel's start tab, except that Ctrl+T (without Cmd) is
// left alone while a text field has the focus. textFieldHasFocus is asked at key time.
ActivatorMap panelStartShortcutBindings(std::function<void()> onOpen, std::function<bool()> textFieldHasFocus);
bool isPanelStartShortcut(KeyPress const& press);

}
