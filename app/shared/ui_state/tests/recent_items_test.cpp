#include "app/shared/ui_state/recent_items.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::ui_state;

namespace {

RecentEntry fileEntry(QString path, QString title = QStringLiteral("t"))
{
    return RecentEntry { path, path, std::move(title), QString(), HistoryType::file, values::DateTime() };
}

QStringList urisOf(RecentEntries const& entries)
{
    QStringList uris;
    for (auto const& entry : entries)
        uris << entry.uri;
    return uris;
}

} // namespace

TEST(RecentPath, NormalisesPathsAndFileUris)
{
    struct Case {
        char const* value;
        char const* path;
    };
    for (auto const& c : { Case { "  /home/u/A//b/./c/../d  ", "/home/u/A/b/d" }, Case { "rel/./x/../y", "rel/y" },
             Case { "file:///home/u/My%20Docs/a.pdf", "/home/u/My Docs/a.pdf" },
             Case { "file:///home/u/A/../B", "/home/u/B" }, Case { "https://example.com/a", "https:/example.com/a" },
             Case { "", "" } })
        EXPECT_EQ(recentPath(QString::fromUtf8(c.value)), QString::fromUtf8(c.path)) << c.value;
}

TEST(RecentPath, WithinMeansADescendantNotASiblingSharingAPrefix)
{
    EXPECT_TRUE(isWithinPath("/home/u/A", "/home/u/A/b"));
    EXPECT_FALSE(isWithinPath("/home/u/A", "/home/u/AB"));
    EXPECT_FALSE(isWithinPath("/home/u/A", "/home/u/A"));
    EXPECT_TRUE(isWithinPath("/", "/x"));
    EXPECT_TRUE(isWithinPath("rel", "rel/x"));
    EXPECT_FALSE(isWithinPath("rel", "/rel/x"));
}

TEST(RecentOpenBuffer, RenameRewritesPathsUnderTheFolder)
{
    RecentEntries const entries {
        fileEntry("/home/u/A/sub/x.pdf", "x"),
        fileEntry("/home/u/A", "A"),
        fileEntry("/home/u/AB/y.pdf", "y"),
        fileEntry("file:///home/u/A/My%20File.pdf", "uri"),
        RecentEntry { "reg-1", "", "Regulation", "", HistoryType::regulation, values::DateTime() },
        fileEntry("/home/u//A/./z.txt", "z"),
    };
    auto const renamed = renamedEntries(entries, "/home/u/A", "/home/u/B");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(urisOf(*renamed),
        QStringList({ "/home/u/B/sub/x.pdf", "/home/u/B", "/home/u/AB/y.pdf", "file:///home/u/B/My%20File.pdf", "",
            "/home/u/B/z.txt" }));
    EXPECT_EQ(renamed->at(0).title, "x"); // kept inside the folder
    EXPECT_EQ(renamed->at(0).id, "/home/u/B/sub/x.pdf"); // the id follows when it is a path
    EXPECT_EQ(renamed->at(1).title, "B"); // the renamed item itself takes the new name
    EXPECT_EQ(renamed->at(3).id, "file:///home/u/B/My%20File.pdf");
    EXPECT_EQ(renamed->at(4), entries.at(4));
}

TEST(RecentOpenBuffer, RenamesThatChangeNothing)
{
    RecentEntries const entries { fileEntry("/home/u/A/x"), fileEntry("") };
    EXPECT_FALSE(renamedEntries(entries, "/home/u/A", "/home/u/A"));
    EXPECT_FALSE(renamedEntries(entries, "/home/u/A", "/home/u//A/"));
    EXPECT_FALSE(renamedEntries(entries, "/elsewhere", "/there"));
    EXPECT_FALSE(renamedEntries(entries, "", "/there"));
    // A relative entry follows a relative rename only.
    RecentEntries const relative { fileEntry("docs/a.txt") };
    EXPECT_EQ(urisOf(*renamedEntries(relative, "docs", "papers")), QStringList({ "papers/a.txt" }));
    EXPECT_FALSE(renamedEntries(relative, "/docs", "/papers"));
}

TEST(RecentOpenBuffer, ForgetDropsThePathAndWhatLiesUnderIt)
{
    RecentEntries const entries {
        fileEntry("/home/u/A"),
        fileEntry("/home/u/A/b/c.pdf"),
        fileEntry("/home/u/AB/c.pdf"),
        fileEntry("file:///home/u/A/d.pdf"),
        fileEntry("  "),
    };
    auto const kept = entriesWithoutPath(entries, "/home/u/A/");
    ASSERT_TRUE(kept);
    EXPECT_EQ(urisOf(*kept), QStringList({ "/home/u/AB/c.pdf", "  " }));
    EXPECT_FALSE(entriesWithoutPath(entries, "  "));
    EXPECT_FALSE(entriesWithoutPath(entries, "/nowhere"));
}

TEST(RecentOpenBuffer, AddMovesAnIdToTheHeadWithItsNewValues)
{
    state::ProviderContainer container;
    auto& buffer = container.notifier(recentOpenBufferProvider);
    buffer.add("a", "/a", "A", "", HistoryType::file);
    buffer.add("r", "https://x/r.pdf", "R", "", HistoryType::regulation);
    buffer.add("a", "/a2", "A2", "d", HistoryType::file);
    auto const entries = container.read(recentOpenBufferProvider);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).id, "a");
    EXPECT_EQ(entries.at(0).uri, "/a2");
    EXPECT_EQ(entries.at(0).title, "A2");
    EXPECT_EQ(entries.at(1).id, "r");
}

TEST(RecentOpenBuffer, ARenameThatMatchesNothingNotifiesNobody)
{
    state::ProviderContainer container;
    auto& buffer = container.notifier(recentOpenBufferProvider);
    buffer.add("a", "/a/x", "x", "", HistoryType::file);
    int changes = 0;
    auto sub = container.listen(recentOpenBufferProvider, [&](auto const*, auto const&) { ++changes; });
    buffer.renamePath("/b", "/c");
    buffer.forgetPath("/b");
    EXPECT_EQ(changes, 0);
    buffer.renamePath("/a", "/c");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(container.read(recentOpenBufferProvider).at(0).uri, "/c/x");
}

TEST(RecentEntry, JsonKeepsTheCamelCaseKeysBothWays)
{
    RecentEntry const entry { "id", "/p", "T", "D", HistoryType::regulation, *values::DateTime::local(2024, 5, 6, 7) };
    auto const json = entry.toJson();
    EXPECT_EQ(values::dumpJson(json),
        R"({"id":"id","uri":"/p","title":"T","description":"D","historyType":"regulation","clickDate":"2024-05-06T07:00:00.000"})");
    EXPECT_EQ(RecentEntry::fromJson(json), entry);
    auto broken = json;
    broken["historyType"] = "folder";
    EXPECT_FALSE(RecentEntry::fromJson(broken));
    broken = json;
    broken.erase("clickDate");
    EXPECT_FALSE(RecentEntry::fromJson(broken));
}

TEST(LocalPathEvents, PublishesEveryRealRenameAndNothingElse)
{
    state::ProviderContainer container;
    auto& events = container.notifier(localPathEventsProvider);
    QList<LocalPathEvent> heard;
    auto sub = container.listen(localPathEventsProvider, [&](auto const*, auto const& next) {
        if (next)
            heard.push_back(*next);
    });
    events.renamed("", "/b");
    events.renamed(" /a ", "   ");
    events.renamed("/a", " /a ");
    events.renamed(" /a ", "/b ");
    events.renamed("/a", "/b");
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard.at(0).oldPath, "/a");
    EXPECT_EQ(heard.at(0).newPath, "/b");
    EXPECT_EQ(heard.at(1).oldPath, "/a");
}
