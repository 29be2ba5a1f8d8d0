#include "shell_test_support.h"

#include "app/core/open_with/open_with_service.h"
#include "app/core/shell/transient_messages.h"
#include "app/core/shortcuts/arrow_focus_traversal.h"
#include "app/core/shortcuts/shell_shortcuts.h"
#include "app/platform/overlay/overlay_host.h"

#include <QMenu>
#include <QPushButton>

#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace tessarin;
using namespace shell_test;
using shell::Breakpoint;
using shell::ScaffoldSlot;

class ScaffoldTest : public testing::Test {
protected:
    void SetUp() override { build(); }

    void build()
    {
        environment = shell::standins::makeStandinEnvironment();
        explorerToggles = 0;
        environment->toggleExplorer = [this](QWidget*) { ++explorerToggles; };
        container = makeContainer(storeWithOnboarding(true), environment);
        service = std::make_unique<open_with::OpenWithService>(nullptr);
        root = std::make_unique<shell::TessarinRootView>(*container, service.get());
        container->attachTo(root.get());
        root->resize(1300, 800);
        root->show();
        router().go(QStringLiteral("/docs/abc"));
        QApplication::processEvents();
    }

    router::Router& router() { return root->router(); }
    shell::ScaffoldAdaptiveUI* scaffold() { return root->findChild<shell::ScaffoldAdaptiveUI*>(); }
    QWidget* documentPage() { return root->routerView()->branchHost(1)->currentWidget(); }
    // The fallback handlers act only while the focus is outside the shell.
    static void clearFocus()
    {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    void resizeTo(int width)
    {
        root->resize(width, 700);
        QApplication::processEvents();
    }

    std::shared_ptr<shell::ShellEnvironment> environment;
    int explorerToggles = 0;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<open_with::OpenWithService> service;
    std::unique_ptr<shell::TessarinRootView> root;
};

TEST(Breakpoints, LowerBoundsBelongToTheirRange)
{
    struct Case {
        int width;
        Breakpoint breakpoint;
    };
    for (Case c : { Case { 0, Breakpoint::small }, { 599, Breakpoint::small }, { 600, Breakpoint::medium },
             { 839, Breakpoint::medium }, { 840, Breakpoint::mediumLarge }, { 1199, Breakpoint::mediumLarge },
             { 1200, Breakpoint::large }, { 1599, Breakpoint::large }, { 1600, Breakpoint::extraLarge } })
        EXPECT_EQ(shell::breakpointForWidth(c.width), c.breakpoint) << c.width;
}

TEST_F(ScaffoldTest, SlotsAtEachWidth)
{
    struct Case {
        int width;
        char const* top;
        bool sidebar;
        char const* body;
        bool detail;
        bool bottom;
    };
    for (Case c : { Case { 599, "Top Navigation Small", false, "Body Small", false, true },
             { 600, "Top Navigation Large", true, "Body Medium", false, true },
             { 640, "Top Navigation Large", true, "Body Medium", false, true },
             { 641, "Top Navigation Large", true, "Body Medium", false, false },
             { 1199, "Top Navigation Large", true, "Body Medium Large", false, false },
             { 1200, "Top Navigation Large", true, "Body Large", true, false },
             { 1600, "Top Navigation Large", true, "Body ExtraLarge", true, false } }) {
        resizeTo(c.width);
        auto* s = scaffold();
        EXPECT_EQ(s->currentKey(ScaffoldSlot::topNavigation), QString::fromLatin1(c.top)) << c.width;
        EXPECT_EQ(s->slotContent(ScaffoldSlot::primaryNavigation) != nullptr, c.sidebar) << c.width;
        EXPECT_EQ(s->currentKey(ScaffoldSlot::body), QString::fromLatin1(c.body)) << c.width;
        EXPECT_EQ(s->slotContent(ScaffoldSlot::secondaryNavigation) != nullptr, c.detail) << c.width;
        EXPECT_EQ(s->bottomNavigation() != nullptr, c.bottom) << c.width;
        // The page is always inside the body slot.
        EXPECT_TRUE(s->slotContent(ScaffoldSlot::body)->isAncestorOf(documentPage())) << c.width;
    }
}

TEST_F(ScaffoldTest, CrossingBreakpointsMovesThePagesWithoutRebuildingThem)
{
    QWidget* page = documentPage();
    ASSERT_TRUE(page);
    page->setProperty("marker", 42);
    resizeTo(900);
    // Frames are told apart by a mark, not by address: a new frame may be allocated where
    // the old one was.
    for (ScaffoldSlot slot : { ScaffoldSlot::topNavigation, ScaffoldSlot::body, ScaffoldSlot::primaryNavigation })
        scaffold()->slotContent(slot)->setProperty("beforeResize", true);
    QWidget* top = scaffold()->slotContent(ScaffoldSlot::topNavigation);
    resizeTo(1300);
    auto marked = [&](ScaffoldSlot slot) { return scaffold()->slotContent(slot)->property("beforeResize").toBool(); };
    // Body and sidebar keys changed, so their frames are new; the top bar's key did not.
    EXPECT_EQ(scaffold()->slotContent(ScaffoldSlot::topNavigation), top);
    EXPECT_TRUE(marked(ScaffoldSlot::topNavigation));
    EXPECT_FALSE(marked(ScaffoldSlot::body));
    EXPECT_FALSE(marked(ScaffoldSlot::primaryNavigation));
    resizeTo(500);
    resizeTo(1700);
    EXPECT_EQ(documentPage(), page);
    EXPECT_EQ(page->property("marker").toInt(), 42);
    EXPECT_TRUE(page->isVisible());
}

TEST_F(ScaffoldTest, DetailPanelKnowsTheAgentBranch)
{
    auto agentFlag = [&] {
        QWidget* detail = scaffold()->slotContent(ScaffoldSlot::secondaryNavigation);
        return detail->findChild<QWidget*>(QStringLiteral("DetailPanel"))->property("agentBranch").toBool();
    };
    EXPECT_FALSE(agentFlag());
    router().go(QStringLiteral("/agent"));
    EXPECT_TRUE(agentFlag());
    router().go(QStringLiteral("/settings"));
    EXPECT_FALSE(agentFlag());
}

TEST_F(ScaffoldTest, BottomNavigationSwitchesToTheBranchAsItWasLeft)
{
    router().go(QStringLiteral("/agent"));
    resizeTo(500);
    auto* bottom = scaffold()->bottomNavigation()->findChild<shell::BottomNavigation*>();
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->selectedPosition(), 2);
    bottom->findChild<QToolButton*>(QStringLiteral("documents"))->click();
    EXPECT_EQ(router().currentBranch(), 1);
    EXPECT_EQ(router().location().toString(), QStringLiteral("/docs/abc"));
    EXPECT_EQ(bottom->selectedPosition(), 1);
}

TEST_F(ScaffoldTest, ArrowKeysInTheBottomNavigationMoveTheFocusWithoutSwitchingBranches)
{
    router().go(QStringLiteral("/agent"));
    resizeTo(500);
    QApplication::setActiveWindow(root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    auto* bottom = scaffold()->bottomNavigation()->findChild<shell::BottomNavigation*>();
    ASSERT_TRUE(bottom);
    bottom->findChild<QToolButton*>(QStringLiteral("agent"))->setFocus();
    QTest::keyClick(root->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(router().currentBranch(), 2);
    EXPECT_EQ(bottom->selectedPosition(), 2);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("workspaces"));
    QTest::keyClick(root->windowHandle(), Qt::Key_Left);
    QTest::keyClick(root->windowHandle(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("documents"));
    EXPECT_EQ(router().currentBranch(), 2);

    // Choosing the destination that is already selected keeps it selected.
    bottom->findChild<QToolButton*>(QStringLiteral("agent"))->click();
    EXPECT_EQ(bottom->selectedPosition(), 2);
}

TEST_F(ScaffoldTest, ADialogOverTheShellKeepsTheStartTabChordButNotTheToggles)
{
    int opened = 0;
    environment->openPanelStart = [&](QWidget*) { ++opened; };
    auto* host = overlay::OverlayHost::install(root.get());
    host->showDialog(new QPushButton(QStringLiteral("OK")));
    QApplication::processEvents();
    shortcuts::KeyPress t;
    t.key = Qt::Key_T;
    t.cmd = true;
    auto* sidebar = scaffold()->findChild<shortcuts::SidebarShortcuts*>();
    EXPECT_FALSE(sidebar->handleFallbackKey(t));
    EXPECT_EQ(opened, 0);
    shortcuts::KeyPress b;
    b.key = Qt::Key_B;
    b.cmd = true;
    EXPECT_TRUE(sidebar->handleFallbackKey(b));
    EXPECT_TRUE(container->read(shell::toggleSidebarLeftProvider));

    host->pop();
    QApplication::processEvents();

    // An open popup menu is a route above the shell too.
    QMenu menu(root.get());
    menu.addAction(QStringLiteral("Item"));
    menu.popup(root->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_FALSE(sidebar->handleFallbackKey(t));
    EXPECT_EQ(opened, 0);
    menu.close();
    QApplication::processEvents();

    clearFocus();
    EXPECT_TRUE(sidebar->handleFallbackKey(t));
    EXPECT_EQ(opened, 1);
}

TEST_F(ScaffoldTest, ResizeBorderOnlyWithTheDesktopWindowReady)
{
    EXPECT_FALSE(scaffold()->hasResizeArea());
    shell::desktopWindowReady = true;
    root.reset();
    build();
    EXPECT_TRUE(scaffold()->hasResizeArea());
    shell::desktopWindowReady = false;
    EXPECT_EQ(shell::resizeEdgesAt(QPointF(3, 3), QSize(100, 100), 8), Qt::LeftEdge | Qt::TopEdge);
    EXPECT_EQ(shell::resizeEdgesAt(QPointF(50, 95), QSize(100, 100), 8), Qt::BottomEdge);
    EXPECT_FALSE(shell::resizeEdgesAt(QPointF(50, 50), QSize(100, 100), 8));
}

TEST_F(ScaffoldTest, FileExplorerNeedsAWindowAtLeast1200Wide)
{
    shortcuts::KeyPress press;
    press.key = Qt::Key_E;
    press.ctrl = true;
    press.shift = true;
    resizeTo(1199);
    clearFocus();
    auto* quick = scaffold()->findChild<shortcuts::QuickOpenShortcuts*>();
    ASSERT_TRUE(quick->handleFallbackKey(press));
    EXPECT_EQ(explorerToggles, 0);
    EXPECT_EQ(shell::WindowMessageBar::shownText(root.get()), QStringLiteral("The file manager needs a wider window."));
    resizeTo(1200);
    ASSERT_TRUE(quick->handleFallbackKey(press));
    EXPECT_EQ(explorerToggles, 1);
}

TEST_F(ScaffoldTest, ShellShortcutsDriveTheirProviders)
{
    auto* sidebar = scaffold()->findChild<shortcuts::SidebarShortcuts*>();
    auto* quick = scaffold()->findChild<shortcuts::QuickOpenShortcuts*>();
    shortcuts::KeyPress b;
    b.key = Qt::Key_B;
    b.ctrl = true;
    clearFocus();
    ASSERT_TRUE(sidebar->handleFallbackKey(b));
    EXPECT_TRUE(container->read(shell::toggleSidebarLeftProvider));
    EXPECT_FALSE(scaffold()->slotContent(ScaffoldSlot::primaryNavigation)->isVisibleTo(root.get()));
    b.opt = true;
    ASSERT_TRUE(sidebar->handleFallbackKey(b));
    EXPECT_TRUE(container->read(shell::toggleSidebarRightProvider));

    shortcuts::KeyPress k;
    k.key = Qt::Key_K;
    k.cmd = true;
    ASSERT_TRUE(quick->handleFallbackKey(k));
    ASSERT_TRUE(quick->handleFallbackKey(k));
    EXPECT_EQ(container->read(shell::quickOpenRequestProvider), 2);
}

TEST_F(ScaffoldTest, TheStartTabChordOpensTheTabThenHandsTheKeysToTheDetailPane)
{
    int opened = 0;
    environment->openPanelStart = [&](QWidget*) { ++opened; };
    clearFocus();
    shortcuts::KeyPress t;
    t.key = Qt::Key_T;
    t.cmd = true;
    ASSERT_TRUE(scaffold()->findChild<shortcuts::SidebarShortcuts*>()->handleFallbackKey(t));
    EXPECT_EQ(opened, 1);
    QApplication::processEvents();
    EXPECT_EQ(root->traversal()->controller().activePane(), shortcuts::AppFocusPane::detail);

    // A page above the shell keeps the chord for itself.
    router().push(QStringLiteral("/login"));
    clearFocus();
    EXPECT_FALSE(scaffold()->findChild<shortcuts::SidebarShortcuts*>()->handleFallbackKey(t));
    EXPECT_EQ(opened, 1);
}

TEST_F(ScaffoldTest, TheForegroundFlagFollowsTheApplicationState)
{
    root->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(container->read(shell::appFocusedProvider));
    root->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_FALSE(container->read(shell::appFocusedProvider));
    root->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(container->read(shell::appFocusedProvider));
}

}
