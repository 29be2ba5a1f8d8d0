#include "app/core/shortcuts/tab_shortcuts.h"

namespace tessarin::shortcuts {

namespace {

    bool exactlyOneOfCmdCtrl(KeyPress const& press) { return press.cmd != press.ctrl; }

}

std::vector<std::pair<Activator, TabCycleDirection>> const& tabCycleActivatorTable()
{
    using enum TabCycleDirection;
    constexpr auto yes = Repeats::yes;
    static std::vector<std::pair<Activator, TabCycleDirection>> const table {
        { chord(Qt::Key_Tab, kCtrl, yes), next },
        { chord(Qt::Key_Tab, kCtrl | kShift, yes), previous },
        { chord(Qt::Key_PageDown, kCtrl, yes), next },
        { chord(Qt::Key_PageUp, kCtrl, yes), previous },
        // Cmd+Shift+] and Cmd+Shift+[: Qt reports the shifted keys as braces on some layouts.
        { chord(Qt::Key_BraceRight, kCmd | kShift, yes), next },
        { chord(Qt::Key_BraceLeft, kCmd | kShift, yes), previous },
        { chord(Qt::Key_BracketRight, kCmd | kShift, yes), next },
        { chord(Qt::Key_BracketLeft, kCmd | kShift, yes), previous },
        { chord(Qt::Key_Right, kCmd | kOpt, yes), next },
        { chord(Qt::Key_Left, kCmd | kOpt, yes), previous },
    };
    return table;
}

ActivatorMap tabCycleShortcuts(std::function<void()> onNext, std::function<void()> onPrevious)
{
    ActivatorMap map;
    for (auto const& [activator, direction] : tabCycleActivatorTable())
        map.push_back({ activator, direction == TabCycleDirection::next ? onNext : onPrevious });
    return map;
}

std::optional<TabCycleDirection> tabCycleDirectionForKey(KeyPress const& press)
{
    for (auto const& [activator, direction] : tabCycleActivatorTable()) {
        if (activator.matches(press))
            return direction;
    }
    return std::nullopt;
}

std::vector<std::pair<Activator, DocsTabCommand>> const& docsTabActivatorTable()
{
    static auto const table = [] {
        using enum DocsTabCommandKind;
        std::vector<std::pair<Activator, DocsTabCommand>> t;
        auto both = [&](Qt::Key key, Qt::KeyboardModifiers others, DocsTabCommand command) {
            for (Activator const& activator : commandChords(key, others))
                t.push_back({ activator, command });
        };
        both(Qt::Key_T, {}, { newTab });
        both(Qt::Key_W, {}, { closeTab });
        both(Qt::Key_T, kShift, { reopenTab });
        for (int i = 0; i < 9; ++i)
            both(static_cast<Qt::Key>(Qt::Key_1 + i), {}, { selectTab, i, i == 8 });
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
    ActivatorMap map;
    for (Activator const& activator : commandChords(Qt::Key_W))
        map.push_back({ activator, onClose });
    return map;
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
    return { { chord(Qt::Key_T, kCmd), guarded(false) }, { chord(Qt::Key_T, kCtrl), guarded(true) } };
}

bool isPanelStartShortcut(KeyPress const& p)
{
    return p.isDown() && p.key == Qt::Key_T && !p.shift && !p.opt && exactlyOneOfCmdCtrl(p);
}

}
