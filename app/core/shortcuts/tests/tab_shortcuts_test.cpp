#include "app/core/shortcuts/tab_shortcuts.h"

#include <gtest/gtest.h>

namespace {

using namespace tessarin::shortcuts;

struct Mods {
    bool ctrl = false, shift = false, opt = false, cmd = false;
};
KeyPress press(Qt::Key key, Mods m, KeyPress::Phase phase = KeyPress::Phase::Down)
{
    KeyPress p;
    p.key = key;
    p.ctrl = m.ctrl;
    p.shift = m.shift;
    p.opt = m.opt;
    p.cmd = m.cmd;
    p.phase = phase;
    return p;
}
constexpr Mods Ctrl { true }, CtrlShift { true, true }, Cmd { false, false, false, true },
    CmdShift { false, true, false, true }, CmdOpt { false, false, true, true }, Opt { false, false, true },
    CmdCtrl { true, false, false, true }, None {};

TEST(TabShortcuts, CycleDirection)
{
    using enum TabCycleDirection;
    struct Case {
        KeyPress key;
        std::optional<TabCycleDirection> expected;
    } const cases[] = {
        { press(Qt::Key_Tab, Ctrl), next },
        { press(Qt::Key_Tab, CtrlShift), previous },
        { press(Qt::Key_PageDown, Ctrl), next },
        { press(Qt::Key_PageUp, Ctrl), previous },
        { press(Qt::Key_BracketRight, CmdShift), next },
        { press(Qt::Key_BraceRight, CmdShift), next },
        { press(Qt::Key_BracketLeft, CmdShift), previous },
        { press(Qt::Key_BraceLeft, CmdShift), previous },
        { press(Qt::Key_Right, CmdOpt), next },
        { press(Qt::Key_Left, CmdOpt), previous },
        { press(Qt::Key_Tab, Ctrl, KeyPress::Phase::Repeat), next },
        { press(Qt::Key_Right, Opt), std::nullopt },
        { press(Qt::Key_Tab, None), std::nullopt },
        { press(Qt::Key_Tab, Ctrl, KeyPress::Phase::Up), std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(tabCycleDirectionForKey(c.key), c.expected) << c.key.key;
}

TEST(TabShortcuts, CycleBindingsRepeat)
{
    int next = 0, previous = 0;
    auto const map = tabCycleShortcuts([&] { ++next; }, [&] { ++previous; });
    EXPECT_EQ(map.size(), 10u);
    EXPECT_TRUE(dispatch(map, press(Qt::Key_Tab, Ctrl, KeyPress::Phase::Repeat)));
    EXPECT_TRUE(dispatch(map, press(Qt::Key_BracketLeft, CmdShift)));
    EXPECT_FALSE(dispatch(map, press(Qt::Key_Right, Opt)));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(previous, 1);
}

TEST(TabShortcuts, DocsTabCommands)
{
    using enum DocsTabCommandKind;
    EXPECT_EQ(docsTabActivatorTable().size(), 24u);
    struct Case {
        KeyPress key;
        std::optional<DocsTabCommand> expected;
    } const cases[] = {
        { press(Qt::Key_W, Cmd), DocsTabCommand { closeTab } },
        { press(Qt::Key_W, Ctrl), DocsTabCommand { closeTab } },
        { press(Qt::Key_T, CmdShift), DocsTabCommand { reopenTab } },
        { press(Qt::Key_1, Cmd), DocsTabCommand { selectTab, 0, false } },
        { press(Qt::Key_8, Ctrl), DocsTabCommand { selectTab, 7, false } },
        { press(Qt::Key_9, Cmd), DocsTabCommand { selectTab, 8, true } },
        { press(Qt::Key_T, Cmd), std::nullopt }, // the start tab's chord, never a new document tab
        { press(Qt::Key_T, Ctrl), std::nullopt },
        { press(Qt::Key_W, Cmd, KeyPress::Phase::Repeat), std::nullopt }, // holding Cmd+W closes one tab
        { press(Qt::Key_W, CmdCtrl), std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(docsTabCommandForKey(c.key), c.expected) << c.key.key;

    QStringList calls;
    auto const map
        = docsTabCommandBindings([&] { calls << "close"; }, [&] { calls << "new"; }, [&] { calls << "reopen"; },
            [&](int i, bool last) { calls << QStringLiteral("select %1 %2").arg(i).arg(last); });
    EXPECT_EQ(map.size(), 22u);
    dispatch(map, press(Qt::Key_T, Cmd));
    dispatch(map, press(Qt::Key_9, Ctrl));
    dispatch(map, press(Qt::Key_W, Ctrl));
    EXPECT_EQ(calls, (QStringList { "select 8 1", "close" }));
}

TEST(TabShortcuts, CloseAndPanelStart)
{
    EXPECT_TRUE(isCloseTabShortcut(press(Qt::Key_W, Cmd)));
    EXPECT_TRUE(isCloseTabShortcut(press(Qt::Key_W, Ctrl, KeyPress::Phase::Repeat)));
    EXPECT_FALSE(isCloseTabShortcut(press(Qt::Key_W, CmdCtrl)));
    EXPECT_FALSE(isCloseTabShortcut(press(Qt::Key_W, CmdShift)));

    EXPECT_TRUE(isPanelStartShortcut(press(Qt::Key_T, Cmd)));
    EXPECT_FALSE(isPanelStartShortcut(press(Qt::Key_T, CmdCtrl)));
    EXPECT_FALSE(isPanelStartShortcut(press(Qt::Key_T, CmdShift)));
    EXPECT_FALSE(isPanelStartShortcut(press(Qt::Key_T, CmdOpt)));
    EXPECT_FALSE(isPanelStartShortcut(press(Qt::Key_T, Cmd, KeyPress::Phase::Repeat)));

    int opened = 0;
    bool textField = true;
    auto const map = panelStartShortcutBindings([&] { ++opened; }, [&] { return textField; });
    dispatch(map, press(Qt::Key_T, Ctrl)); // Ctrl+T in a text field: nothing
    dispatch(map, press(Qt::Key_T, Cmd));
    textField = false;
    dispatch(map, press(Qt::Key_T, Ctrl));
    EXPECT_EQ(opened, 2);
}

TEST(KeyPress, BacktabAndKeypadAreNormalised)
{
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    auto const p = KeyPress::from(backtab);
    EXPECT_EQ(p.key, Qt::Key_Tab);
    EXPECT_TRUE(p.shift);
    EXPECT_TRUE(p.ctrl);

    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier | Qt::MetaModifier, QStringLiteral("5"));
    auto const k = KeyPress::from(keypad);
    EXPECT_TRUE(k.cmd);
    EXPECT_FALSE(k.ctrl || k.shift || k.opt);
}

}

namespace {

TEST(Chords, ACmdChordIsBoundWithCtrlAndSuperAndShownWithCtrl)
{
    auto const chords = commandChords(Qt::Key_T, kShift | kCtrl, Repeats::yes);
    ASSERT_EQ(chords.size(), 2u);
    EXPECT_EQ(chords[0], chord(Qt::Key_T, kCtrl | kShift, Repeats::yes));
    EXPECT_EQ(chords[1], chord(Qt::Key_T, kCmd | kShift, Repeats::yes));
    EXPECT_TRUE(chords[0].matches(press(Qt::Key_T, CtrlShift, KeyPress::Phase::Repeat)));
    EXPECT_FALSE(chords[1].matches(press(Qt::Key_T, CtrlShift)));

    struct Case {
        Activator activator;
        char const* text;
    };
    for (Case const& c :
        { Case { chord(Qt::Key_T, kCmd), "Ctrl+T" }, Case { chord(Qt::Key_T, kCmd | kShift), "Ctrl+Shift+T" },
            Case { chord(Qt::Key_B, kCmd | kOpt), "Ctrl+Alt+B" }, Case { chord(Qt::Key_Tab, kCtrl), "Ctrl+Tab" },
            Case { chord(Qt::Key_K, kCtrl | kCmd), "Ctrl+K" } })
        EXPECT_EQ(chordText(c.activator), QString::fromLatin1(c.text)) << c.text;
}

}
