#include "app/core/shortcuts/tab_shortcuts.h"

namespace tessarin::shortcuts {

namespace {

Activator chord(Qt::Key key, bool ctrl, bool shift, bool opt, bool cmd, bool repeats)
{
    return { key, ctrl, shift, opt, cmd, repeats };
}

bool exactlyOneOfCmdCtrl(KeyPress const& press) { return press.cmd != press.ctrl; }

}

ActivatorMap tabCycleShortcuts(std::function<void()> onNext, std::function<void()> onPrevious)
{
    return {
        { chord(Qt::Key_Tab, true, false, false, false, true), onNext },
        { chord(Qt::Key_Tab, true, true, false, false, true), onPrevious },
        { chord(Qt::Key_PageDown, true, false, false, false, true), onNext },
        { chord(Qt::Key_PageUp, true, false, false, false, true), onPrevious },
        { chord(Qt::Key_BraceRight, false, true, false, true, true), onNext },
        { chord(Qt::Key_BraceLeft, false, true, false, true, true), onPrevious },
        { chord(Qt::Key_BracketRight, false, true, false, true, true), onNext },
        { chord(Qt::Key_BracketLeft, false, true, false, true, true), onPrevious },
        { chord(Qt::Key_Right, false, false, true, true, true), onNext },
        { chord(Qt::Key_Left, false, false, true, true, true), onPrevious },
    };
}

std::optional<TabCycleDirection> tabCycleDirectionForKey(KeyPress const& p)
{
    if (p.phase == KeyPress::Phase::Up)
        return std::nullopt;
    bool const ctrlOnly = p.ctrl && !p.shift && !p.opt && !p.cmd;
    bool const ctrlShift = p.ctrl && p.shift && !p.opt && !p.cmd;
    bool const cmdShift = p.cmd && p.shift && !p.ctrl && !p.opt;
    bool const cmdOpt = p.cmd && p.opt && !p.ctrl && !p.shift;
    using enum TabCycleDirection;
    if (ctrlOnly && p.key == Qt::Key_Tab)
        return next;
    if (ctrlShift && p.key == Qt::Key_Tab)
        return previous;
    if (ctrlOnly && p.key == Qt::Key_PageDown)
        return next;
    if (ctrlOnly && p.key == Qt::Key_PageUp)
        return previous;
    if (cmdShift && (p.key == Qt::Key_BraceRight || p.key == Qt::Key_BracketRight))
        return next;
    if (cmdShift && (p.key == Qt::Key_BraceLeft || p.key == Qt::Key_BracketLeft))
        return previous;
    if (cmdOpt && p.key == Qt::Key_Right)
        return next;
    if (cmdOpt && p.key == Qt::Key_Left)
        return previous;
    return std::nullopt;
}

std::vector<std::pair<Activator, DocsTabCommand>> const& docsTabActivatorTable()
{
    static auto const table = [] {
        using enum DocsTabCommandKind;
        std::vector<std::pair<Activator, DocsTabCommand>> t;
        auto both = [&](Qt::Key key, bool shift, DocsTabCommand command) {
            t.push_back({ chord(key, true, shift, false, false, false), command });
            t.push_back({ chord(key, false, shift, false, true, false), command });
        };
        both(Qt::Key_T, false, { newTab });
        both(Qt::Key_W, false, { closeTab });
        both(Qt::Key_T, true, { reopenTab });
        for (int i = 0; i < 9; ++i)
            both(static_cast<Qt::Key>(Qt::Key_1 + i), false, { selectTab, i, i == 8 });
        return t;
    }();
    return table;
}

ActivatorMap docsTabCommandBindings(std::function<void()> onClose, std::function<void()> /*onNew*/,
    std::function<void()> onReopen, std::function<void(int, bool)> onSelect)
{
    ActivatorMap map;
    for (auto const& [activator, command] : docsTabActivatorTable()) {
        switch (command.kind) {
        case DocsTabCommandKind::newTab:
            break;
        case DocsTabCommandKind::closeTab:
            map.push_back({ activator, onClose });
            break;
        case DocsTabCommandKind::reopenTab:
            map.push_back({ activator, onReopen });
            break;
        case DocsTabCommandKind::selectTab:
            map.push_back({ activator, [onSelect, command] {
                               if (onSelect)
                                   onSelect(command.index, command.last);
                           } });
            break;
        }
    }
    return map;
}

std::optional<DocsTabCommand> docsTabCommandForKey(KeyPress const& press)
{
    if (press.phase == KeyPress::Phase::Up)
        return std::nullopt;
    for (auto const& [activator, command] : docsTabActivatorTable()) {
        if (command.kind != DocsTabCommandKind::newTab && activator.matches(press))
            return command;
    }
    return std::nullopt;
}

ActivatorMap closeTabShortcutBindings(std::function<void()> onClose)
{
    return { { ctrlKey(Qt::Key_W), onClose }, { cmdKey(Qt::Key_W), onClose } };
}

bool isCloseTabShortcut(KeyPress const& p)
{
    return p.phase != KeyPress::Phase::Up && p.key == Qt::Key_W && exactlyOneOfCmdCtrl(p) && !p.shift && !p.opt;
}

ActivatorMap panelStartShortcutBindings(std::function<void()> onOpen, std::function<bool()> textFieldHasFocus)
{
    // The guard needs to know which modifier fired, so each chord gets its own callback.
    auto guarded = [onOpen, textFieldHasFocus](bool ctrlOnly) {
        return [onOpen, textFieldHasFocus, ctrlOnly] {
            if (ctrlOnly && textFieldHasFocus && textFieldHasFocus())
                return;
            if (onOpen)
                onOpen();
        };
    };
    return { { cmdKey(Qt::Key_T), guarded(false) }, { ctrlKey(Qt::Key_T), guarded(true) } };
}

bool isPanelStartShortcut(KeyPress const& p)
{
    return p.isDown() && p.key == Qt::Key_T && !p.shift && !p.opt && exactlyOneOfCmdCtrl(p);
}

}
