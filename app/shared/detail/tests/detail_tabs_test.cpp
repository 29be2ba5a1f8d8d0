#include "app/shared/detail/detail_tabs.h"
#include "app/shared/ui_state/interface_state.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::detail;

namespace {

struct Fixture {
    state::ProviderContainer container;
    DetailTabsController& tabs() { return container.notifier(detailTabsControllerProvider); }
    DetailTabsState state() { return container.read(detailTabsControllerProvider); }
    int width() { return container.read(detailPanelWidthProvider); }
    QString active() { return state().activeId.value_or("none"); }
};

DetailTab web(QString url, QString title = "Web") { return WebDetailTab { DetailTabId::web(url), title, url }; }
DetailTab regulation(QString id) { return RegulationDetailTab { DetailTabId::regulation(id), id, id, std::nullopt }; }
DetailTab text(QString path) { return TextFileDetailTab { DetailTabId::textFile(path), path, path }; }

} // namespace

TEST(DetailTabsController, TheFirstTabWidensThePanelToItsSizeOnly)
{
    struct Case {
        DetailTab tab;
        int width;
    };
    for (auto const& c :
        { Case { StartDetailTab {}, 350 }, Case { FileDetailTab { "file:/a", "a", fileEntryForPath("/a") }, 350 },
            Case { regulation("1"), 520 }, Case { web("https://x"), 700 } }) {
        Fixture f;
        auto const result = f.tabs().open(c.tab);
        EXPECT_TRUE(result.isOpenedNew());
        EXPECT_EQ(f.width(), c.width) << tabId(c.tab).toStdString();
        EXPECT_TRUE(f.container.read(ui_state::toggleSidebarRightProvider));
    }
    Fixture f;
    f.tabs().open(StartDetailTab {});
    f.tabs().open(web("https://x"));
    EXPECT_EQ(f.width(), 350); // a second tab never changes the width
    f.container.notifier(detailPanelWidthProvider).set(300);
    auto const again = f.tabs().open(web("https://x", "Again"));
    EXPECT_EQ(again.kind(), OpenResult<DetailTab>::Kind::FocusedExisting);
    EXPECT_EQ(f.width(), 300);
    EXPECT_EQ(tabTitle(f.state().tabs.at(1)), "Again"); // the new object replaced the old
    EXPECT_EQ(tabTitle(*again.value()), "Again");
}

TEST(DetailTabsController, WidthsAreClamped)
{
    Fixture f;
    EXPECT_EQ(f.container.notifier(detailPanelWidthProvider).set(50), 140);
    EXPECT_EQ(f.container.notifier(detailPanelWidthProvider).set(5000), 1200);
    EXPECT_EQ(f.width(), 1200);
    EXPECT_DOUBLE_EQ(clampDialogHeightFactor(0.1), 0.25);
    EXPECT_DOUBLE_EQ(clampDialogHeightFactor(2), 1.0);
    EXPECT_DOUBLE_EQ(detailPanelSizeDialogHeightFactor(panelSizeForTab(regulation("1"))), 0.9);
    EXPECT_DOUBLE_EQ(detailPanelSizeDialogHeightFactor(panelSizeForTab(StartDetailTab {})), 0.75);
    EXPECT_DOUBLE_EQ(detailPanelSizeDialogHeightFactor(panelSizeForTab(web("https://x"))), 0.95);
}

TEST(DetailTabsController, WhichTabIsActiveAfterAClose)
{
    struct Case {
        QString active;
        QString closed;
        QString expected;
    };
    for (auto const& c :
        { Case { "B", "B", "C" }, Case { "C", "C", "B" }, Case { "C", "A", "C" }, Case { "A", "X", "A" } }) {
        Fixture f;
        for (QString id : { "A", "B", "C" })
            f.tabs().open(WebDetailTab { id, id, id });
        f.tabs().select(c.active);
        f.tabs().close(c.closed);
        EXPECT_EQ(f.active(), c.expected) << c.active.toStdString() << " close " << c.closed.toStdString();
    }
    Fixture f;
    f.tabs().open(StartDetailTab {});
    f.tabs().close("start");
    EXPECT_TRUE(f.state().tabs.isEmpty());
    EXPECT_FALSE(f.state().activeId);
    f.tabs().closeActive();
    EXPECT_TRUE(f.container.read(ui_state::toggleSidebarRightProvider)); // closing never hides
}

TEST(DetailTabsController, CyclingWrapsAndOneTabDoesNothing)
{
    Fixture f;
    f.tabs().open(WebDetailTab { "A", "A", "a" });
    f.tabs().cycle(1);
    EXPECT_EQ(f.active(), "A");
    f.tabs().open(WebDetailTab { "B", "B", "b" });
    f.tabs().open(WebDetailTab { "C", "C", "c" });
    f.tabs().select("A");
    f.tabs().cycle(-1);
    EXPECT_EQ(f.active(), "C");
    f.tabs().cycle(1);
    EXPECT_EQ(f.active(), "A");
}

TEST(DetailTabsController, RenameTrimsAndIgnoresBlankTitles)
{
    Fixture f;
    f.tabs().open(web("https://x", "Old"));
    f.tabs().rename(DetailTabId::web("https://x"), "  Page title  ");
    EXPECT_EQ(tabTitle(f.state().tabs.front()), "Page title");
    f.tabs().rename(DetailTabId::web("https://x"), "   ");
    EXPECT_EQ(tabTitle(f.state().tabs.front()), "Page title");
    f.tabs().rename("missing", "x");
    EXPECT_EQ(f.state().tabs.size(), 1);
}

TEST(DetailTabsController, ClosingUnderAFolderSparesSiblingsAndRelativePaths)
{
    Fixture f;
    f.tabs().open(text("/w/A"));
    f.tabs().open(text("/w/A/b.txt"));
    f.tabs().open(PdfFileDetailTab { DetailTabId::pdfFile("/w/A/sub/c.pdf"), "c", "/w/A/sub/c.pdf" });
    f.tabs().open(text("/w/AB.txt"));
    f.tabs().open(
        AgentChatDetailTab { "agent-chat:/w/A/d.pdf", "Ask AI · d", "agent-chat:/w/A/d.pdf", "d", std::nullopt, "" });
    f.tabs().open(AgentChatDetailTab { "agent-chat:rel/e", "Ask AI · e", "agent-chat:rel/e", "e", "rel/e", "" });
    f.tabs().open(FileDetailTab { "file:rel", "rel", FileEntry { "rel", "rel/A/x", "x" } });
    f.tabs().open(regulation("1"));
    EXPECT_EQ(f.tabs().closeTabsUnderPath("/w/A/"), 4);
    EXPECT_EQ(f.state().ids(), QStringList({ "text-file:/w/AB.txt", "agent-chat:rel/e", "file:rel", "reg:1" }));
}

TEST(LocalPath, OfRawTexts)
{
    EXPECT_EQ(localPathOf(" file:///w/a%20b.pdf "), "/w/a b.pdf");
    EXPECT_EQ(localPathOf("agent-chat: /w//x/../y"), "/w/y");
    EXPECT_FALSE(localPathOf("agent-chat:  "));
    EXPECT_FALSE(localPathOf("relative/path"));
    EXPECT_FALSE(localPathOf("https://x/y"));
}
