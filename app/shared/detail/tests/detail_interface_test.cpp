#include "app/platform/async/wait.h"
#include "app/shared/detail/detail_dialog.h"
#include "app/shared/detail/detail_interface.h"
#include "app/shared/detail/detail_tab_strip.h"
#include "app/shared/detail/reveal.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui_state/interface_state.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/platform/overlay/overlay_host.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::detail;
using async::waitForTask;

namespace {

struct Fixture {
    QWidget window;
    state::ProviderContainer container { {
        state::overrideWithValue(navigatorContextProvider, NavigatorContext([this] { return &window; })),
    } };
    std::shared_ptr<DetailPanelInterface> panel = container.read(detailPanelInterfaceProvider);

    explicit Fixture(int width = 1400)
    {
        theme::ThemeController::instance().install();
        container.attachTo(&window);
        window.resize(width, 800);
        window.show();
    }
    ~Fixture()
    {
        if (auto* route = detailDialogRoute())
            route->pop();
        QApplication::processEvents();
    }
    DetailTabsState state() { return container.read(detailTabsControllerProvider); }
};

QString messageOf(OpenResult<DetailTab> const& result) { return result.message(); }

} // namespace

TEST(DetailPanelInterface, WebOpensHttpOnlyAndKeepsAnOpenTabsTitle)
{
    Fixture f;
    for (QString url : { "mailto:a@b.c", "example.com/page", "ftp://x/y", "  " })
        EXPECT_EQ(messageOf(f.panel->openWeb(url)), kOnlyHttpText) << url.toStdString();
    auto const first = f.panel->openWeb(" HTTPS://www.Example.com/a ");
    ASSERT_TRUE(first.isOpenedNew());
    EXPECT_EQ(tabTitle(*first.value()), "example.com");
    f.container.notifier(detailTabsControllerProvider).rename(tabId(*first.value()), "Page Title");
    auto const again = f.panel->openWeb("HTTPS://www.Example.com/a");
    EXPECT_EQ(again.kind(), OpenResult<DetailTab>::Kind::FocusedExisting);
    EXPECT_EQ(tabTitle(*again.value()), "Page Title");
}

TEST(DetailPanelInterface, RegulationsNeedAnIdAndTakeTitlesInOrder)
{
    Fixture f;
    EXPECT_EQ(messageOf(f.panel->openRegulation("  ")), kRegulationIdRequiredText);
    EXPECT_EQ(tabTitle(*f.panel->openRegulation(" 42 ").value()), "42");
    f.container.notifier(detailTabsControllerProvider).rename("reg:42", "UU 42");
    EXPECT_EQ(tabTitle(*f.panel->openRegulation("42", "  ").value()), "UU 42");
    auto const withLink = f.panel->openRegulation("42", "New", QStringLiteral("  https://x  "));
    EXPECT_EQ(std::get<RegulationDetailTab>(*withLink.value()).uri, "https://x");
    EXPECT_EQ(tabTitle(*withLink.value()), "New");
}

TEST(DetailPanelInterface, AttachmentsNeedBytesAndNameThemselves)
{
    Fixture f;
    EXPECT_EQ(messageOf(f.panel->openAttachment({}, "id", "a.pdf")), kNoAttachmentBytesText);
    auto const unnamed = f.panel->openAttachment("%PDF", " ", " ");
    EXPECT_EQ(tabId(*unnamed.value()), "attachment:attachment.pdf");
    EXPECT_EQ(tabTitle(*unnamed.value()), "attachment.pdf");
}

TEST(DetailPanelInterface, FilesMustExistUnlessAChatAllowsThemMissing)
{
    Fixture f;
    QTemporaryDir dir;
    QString const pdf = dir.filePath("report.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    QString const missing = dir.filePath("gone.txt");
    EXPECT_EQ(messageOf(waitForTask(f.panel->openFile("  " + missing + " "))), "File not found: " + missing);
    auto const opened = waitForTask(f.panel->openFile(QUrl::fromLocalFile(pdf).toString()));
    EXPECT_EQ(tabKind(*opened.value()), DetailTabKind::pdfFile);
    EXPECT_EQ(messageOf(waitForTask(f.panel->openFileChat(missing))), "File not found: " + missing);
    EXPECT_EQ(messageOf(waitForTask(f.panel->openFileChat("relative.txt", std::nullopt, true))),
        "File not found: relative.txt");
    auto const chat = waitForTask(f.panel->openFileChat(missing, std::nullopt, true, " reg-1 "));
    auto const& tab = std::get<AgentChatDetailTab>(*chat.value());
    EXPECT_EQ(tab.title, "Ask AI · gone.txt");
    EXPECT_EQ(tab.scopeId, tab.id);
    EXPECT_EQ(tab.regulationId, "reg-1");
}

TEST(DetailPanelInterface, FocusAndCloseAnswerWhetherTheTabWasOpen)
{
    Fixture f;
    f.container.notifier(ui_state::toggleSidebarRightProvider).hide();
    EXPECT_FALSE(f.panel->focus("nothing"));
    EXPECT_FALSE(f.container.read(ui_state::toggleSidebarRightProvider));
    f.panel->openWeb("https://a");
    f.panel->openWeb("https://b");
    EXPECT_TRUE(f.panel->focus("web:https://a"));
    EXPECT_EQ(f.panel->activeId(), "web:https://a");
    auto const infos = f.panel->tabs();
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos[0].toString(), "DetailPanelTabInfo(web:https://a, DetailTabKind.web, a, active: true)");
    EXPECT_TRUE(f.panel->close("web:https://b"));
    EXPECT_FALSE(f.panel->close("web:https://b"));
    f.panel->hide();
    EXPECT_FALSE(f.container.read(ui_state::toggleSidebarRightProvider));
}

TEST(DetailDialog, NarrowWindowsShowOneDialogAndItsEndClosesEveryTab)
{
    Fixture f(1199);
    f.panel->openWeb("https://a");
    f.panel->openRegulation("1");
    QApplication::processEvents();
    ASSERT_TRUE(detailDialogShowing());
    auto* route = detailDialogRoute();
    ASSERT_TRUE(route);
    EXPECT_EQ(route->name(), "detail");
    auto* content = qobject_cast<DetailDialogContent*>(route->content());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->strip()->count(), 2);
    EXPECT_LE(content->width(), 760);
    EXPECT_DOUBLE_EQ(content->heightFactor(), 0.9);
    route->pop(); // as a tap on the barrier does
    QApplication::processEvents();
    EXPECT_FALSE(detailDialogShowing());
    EXPECT_TRUE(f.state().tabs.isEmpty());
}

TEST(DetailDialog, ClosingTheLastTabClosesTheDialogButNotBefore)
{
    Fixture f(900);
    f.panel->openWeb("https://a");
    f.panel->openWeb("https://b");
    QApplication::processEvents();
    ASSERT_TRUE(detailDialogShowing());
    f.container.notifier(detailTabsControllerProvider).close("web:https://b");
    QApplication::processEvents();
    EXPECT_TRUE(detailDialogShowing());
    EXPECT_EQ(f.state().ids(), QStringList({ "web:https://a" }));
    f.container.notifier(detailTabsControllerProvider).close("web:https://a");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(detailDialogShowing());
}

TEST(DetailDialog, AWideWindowShowsThePanelInstead)
{
    Fixture f(1200);
    // The scaffold watches the flag in the application; here a listener keeps it.
    auto keep = f.container.listen(ui_state::toggleSidebarRightProvider, [](auto const*, auto const&) {});
    f.container.notifier(ui_state::toggleSidebarRightProvider).hide();
    f.panel->openWeb("https://a");
    QApplication::processEvents();
    EXPECT_FALSE(detailDialogShowing());
    EXPECT_TRUE(f.container.read(ui_state::toggleSidebarRightProvider));
}

TEST(Reveal, FailuresShowTheirMessageAndOtherResultsNothing)
{
    Fixture f(800);
    openDetailAndReveal(&f.window, OpenResult<DetailTab>::OpenUnsupported("x"));
    openDetailAndReveal(&f.window, OpenResult<DetailTab>::OpenCancelled());
    QApplication::processEvents();
    EXPECT_FALSE(detailDialogShowing());
    openDetailAndReveal(&f.window, OpenResult<DetailTab>::OpenFailed("Could not"));
    auto* host = overlay::OverlayHost::of(&f.window);
    ASSERT_TRUE(host && host->currentMessage());
    EXPECT_EQ(host->currentMessage()->options().text, "Could not");
}

TEST(DetailDialog, TheChordsWorkAndTheFocusStaysAfterAClose)
{
    Fixture f(900);
    QApplication::setActiveWindow(&f.window);
    f.panel->openWeb("https://a");
    f.panel->openWeb("https://b");
    QApplication::processEvents();
    auto* content = qobject_cast<DetailDialogContent*>(detailDialogRoute()->content());
    ASSERT_TRUE(content);
    content->strip()->tabAt(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(f.state().ids(), QStringList({ "web:https://a" }));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(content->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == content);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(f.state().ids(), QStringList({ "web:https://a", "start" }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f.state().activeId, "web:https://a");
}

TEST(Reveal, LocalLinksOpenPreviewTabsAndLeaveOthersAlone)
{
    Fixture f(1400);
    EXPECT_TRUE(openLocalLink(&f.window, "file:///docs/report.pdf"));
    EXPECT_EQ(f.state().ids(), QStringList({ "pdf-file:/docs/report.pdf" }));
    EXPECT_EQ(tabTitle(f.state().tabs.front()), "report.pdf");
    EXPECT_FALSE(openLocalLink(&f.window, "/docs/folder"));
    EXPECT_FALSE(openLocalLink(&f.window, "   "));
    EXPECT_EQ(f.state().tabs.size(), 1);
}
