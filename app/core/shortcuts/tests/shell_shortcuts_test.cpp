#include "app/core/shortcuts/arrow_focus_traversal.h"
#include "app/core/shortcuts/shell_shortcuts.h"
#include "app/platform/overlay/overlay_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace tessarin::shortcuts;

// A shell window (the sidebar wrapper around the quick-open wrapper around a button and a
// text field) and a separate dialog window outside the shell.
class ShellShortcutsTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        button = new QPushButton(QStringLiteral("inside"));
        field = new QLineEdit;
        layout->addWidget(button);
        layout->addWidget(field);
        auto* quick = new QuickOpenShortcuts(content, { [this] { ++quickOpens; }, [this] { ++explorerToggles; } });
        sidebar = new SidebarShortcuts(quick,
            { [this] { ++leftToggles; }, [this] { ++rightToggles; }, [this] { ++startTabs; },
                [this] { return !dialog.isVisible(); } });
        (new QVBoxLayout(&window))->addWidget(sidebar);
        window.show();
        activate(&window);

        auto* dialogButton = new QPushButton(QStringLiteral("dialog"), &dialog);
        dialogButton->setObjectName(QStringLiteral("dialogButton"));
    }

    static void activate(QWidget* w)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Sends the key through the window, as the window system delivers it.
    void press(QWidget* top, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(top->windowHandle(), key, modifiers);
    }

public:
    QWidget window;
    QWidget dialog;
    SidebarShortcuts* sidebar = nullptr;
    QPushButton* button = nullptr;
    QLineEdit* field = nullptr;
    int leftToggles = 0, rightToggles = 0, startTabs = 0, quickOpens = 0, explorerToggles = 0;
};

TEST_F(ShellShortcutsTest, EachChordActsExactlyOnceWhereverTheFocusIs)
{
    struct Case {
        char const* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ShellShortcutsTest::*counter;
    };
    Case const cases[] = {
        { "Cmd+B", Qt::Key_B, Qt::MetaModifier, &ShellShortcutsTest::leftToggles },
        { "Ctrl+B", Qt::Key_B, Qt::ControlModifier, &ShellShortcutsTest::leftToggles },
        { "Cmd+Opt+B", Qt::Key_B, Qt::MetaModifier | Qt::AltModifier, &ShellShortcutsTest::rightToggles },
        { "Ctrl+Opt+B", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, &ShellShortcutsTest::rightToggles },
        { "Cmd+K", Qt::Key_K, Qt::MetaModifier, &ShellShortcutsTest::quickOpens },
        { "Ctrl+K", Qt::Key_K, Qt::ControlModifier, &ShellShortcutsTest::quickOpens },
        { "Ctrl+Shift+E", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, &ShellShortcutsTest::explorerToggles },
        { "Cmd+T", Qt::Key_T, Qt::MetaModifier, &ShellShortcutsTest::startTabs },
    };
    for (Case const& c : cases) {
        // Focus inside the shell: the scoped binding acts.
        button->setFocus();
        int const before = this->*c.counter;
        press(&window, c.key, c.modifiers);
        EXPECT_EQ(this->*c.counter, before + 1) << c.what << " focused inside";
        // Nothing focused: the fallback handler acts.
        button->clearFocus();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        press(&window, c.key, c.modifiers);
        EXPECT_EQ(this->*c.counter, before + 2) << c.what << " nothing focused";
    }
}

TEST_F(ShellShortcutsTest, WithADialogOpenTheTogglesStillActButNotTheStartTab)
{
    dialog.show();
    activate(&dialog);
    dialog.findChild<QPushButton*>()->setFocus();
    press(&dialog, Qt::Key_B, Qt::MetaModifier);
    press(&dialog, Qt::Key_B, Qt::MetaModifier | Qt::AltModifier);
    press(&dialog, Qt::Key_K, Qt::MetaModifier);
    press(&dialog, Qt::Key_E, Qt::MetaModifier | Qt::ShiftModifier);
    press(&dialog, Qt::Key_T, Qt::MetaModifier);
    EXPECT_EQ(leftToggles, 1);
    EXPECT_EQ(rightToggles, 1);
    EXPECT_EQ(quickOpens, 1);
    EXPECT_EQ(explorerToggles, 1);
    EXPECT_EQ(startTabs, 0);
}

TEST_F(ShellShortcutsTest, APopupMenuOverTheShellHasTheKeysLikeADialog)
{
    // Qt leaves the focus widget in the shell while a popup menu takes the keys.
    button->setFocus();
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window.mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    press(&menu, Qt::Key_B, Qt::MetaModifier);
    press(&menu, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(leftToggles, 1);
    EXPECT_EQ(quickOpens, 1);
    EXPECT_FALSE(sidebar->focusIsWithin());
    menu.close();
    QApplication::processEvents();
    EXPECT_TRUE(sidebar->focusIsWithin());
}

TEST_F(ShellShortcutsTest, StartTabChordsThatDoNothing)
{
    // Ctrl+T belongs to the text field while it has the focus.
    field->setFocus();
    press(&window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(startTabs, 0);
    for (Qt::KeyboardModifiers mods : { Qt::MetaModifier | Qt::ControlModifier, Qt::MetaModifier | Qt::ShiftModifier,
             Qt::MetaModifier | Qt::AltModifier }) {
        button->setFocus();
        press(&window, Qt::Key_T, mods);
        button->clearFocus();
        press(&window, Qt::Key_T, mods);
    }
    EXPECT_EQ(startTabs, 0);
    // Shift+Cmd+B is not a sidebar chord either.
    button->clearFocus();
    press(&window, Qt::Key_B, Qt::MetaModifier | Qt::ShiftModifier);
    press(&window, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(leftToggles + rightToggles, 0);
}

TEST_F(ShellShortcutsTest, TheFallbackAlsoKnowsTheBKeyByItsPosition)
{
    // A layout on which the B key types another letter.
    KeyPress press;
    press.key = Qt::Key_X;
    press.cmd = true;
    press.scanCode = kScanCodeB;
    button->clearFocus();
    EXPECT_TRUE(sidebar->handleFallbackKey(press));
    EXPECT_EQ(leftToggles, 1);
    press.phase = KeyPress::Phase::Repeat;
    EXPECT_FALSE(sidebar->handleFallbackKey(press));
}

TEST_F(ShellShortcutsTest, HeldKeysRepeatOnlyWhereTheyShould)
{
    button->setFocus();
    auto repeat = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::KeyPress, key, mods, QString(), true);
        QApplication::sendEvent(button, &event);
    };
    repeat(Qt::Key_K, Qt::MetaModifier);
    repeat(Qt::Key_K, Qt::MetaModifier);
    repeat(Qt::Key_B, Qt::MetaModifier);
    EXPECT_EQ(quickOpens, 2);
    EXPECT_EQ(leftToggles, 0);
}

// The assistant page's wrapper, in a content pane beside a detail pane.
class NewChatTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* page = new QWidget;
        pageButton = new QPushButton(QStringLiteral("page"), page);
        newChat = new NewChatShortcuts(
            page, [this] { ++chats; }, true);
        detailButton = new QPushButton(QStringLiteral("detail"));
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->addWidget(new PaneFocusScope(AppFocusPane::content, newChat));
        layout->addWidget(new PaneFocusScope(AppFocusPane::detail, detailButton));
        traversal = new ArrowFocusTraversal(row, &window);
        (new QVBoxLayout(&window))->addWidget(traversal);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    ArrowFocusTraversal* traversal = nullptr;
    NewChatShortcuts* newChat = nullptr;
    QPushButton* pageButton = nullptr;
    QPushButton* detailButton = nullptr;
    int chats = 0;
};

TEST_F(NewChatTest, StartsAChatOnlyWhenThePageIsVisibleAndTheContentPaneOwnsTheKeys)
{
    pageButton->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(chats, 2);
    // Cmd+Ctrl+N and Cmd+Shift+N are other chords.
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier | Qt::ControlModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(chats, 2);

    detailButton->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier);
    EXPECT_EQ(chats, 2);

    newChat->setShortcutsEnabled(false);
    pageButton->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier);
    EXPECT_EQ(chats, 2);

    newChat->setShortcutsEnabled(true);
    newChat->setRouteIsCurrent([] { return false; });
    pageButton->clearFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier);
    EXPECT_EQ(chats, 2);
    newChat->setRouteIsCurrent({});
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier);
    EXPECT_EQ(chats, 3);
}

TEST_F(NewChatTest, ADialogOverThePageKeepsTheChordForItself)
{
    auto* host = tessarin::overlay::OverlayHost::install(&window);
    host->showDialog(new QPushButton(QStringLiteral("OK")));
    QApplication::processEvents();
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::MetaModifier);
    EXPECT_EQ(chats, 0);

    host->pop();
    QApplication::processEvents();

    // So does an open popup menu, even with nothing focused in the page.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window.mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    KeyPress n;
    n.key = Qt::Key_N;
    n.ctrl = true;
    EXPECT_FALSE(newChat->handleFallbackKey(n));
    EXPECT_EQ(chats, 0);
    menu.close();
    QApplication::processEvents();

    pageButton->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(chats, 1);
}

}
