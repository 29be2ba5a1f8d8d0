#include "app/shared/detail/detail_tab.h"

#include <gtest/gtest.h>

using namespace tessarin::detail;

TEST(DetailTabId, PrefixesTellTheKindAndOnlyWebAndPdfUrlTrim)
{
    FileEntry const withId { "id-1", "/p/a.pdf", "a" };
    FileEntry const withoutId { "", "/p/b.pdf", "b" };
    struct Case {
        QString id;
        char const* expected;
    };
    for (auto const& c : {
             Case { DetailTabId::regulation("42"), "reg:42" },
             Case { DetailTabId::regulationPdf("42"), "reg-pdf:42" },
             Case { DetailTabId::file(withId), "file:id-1" },
             Case { DetailTabId::file(withoutId), "file:/p/b.pdf" },
             Case { DetailTabId::textFile("/t"), "text-file:/t" },
             Case { DetailTabId::pdfFile("/t"), "pdf-file:/t" },
             Case { DetailTabId::imageFile("/t"), "image-file:/t" },
             Case { DetailTabId::docSingle("/t"), "doc-single:/t" },
             Case { DetailTabId::attachment(" k "), "attachment: k " },
             Case { DetailTabId::agentChat(withoutId), "agent-chat:/p/b.pdf" },
             Case { DetailTabId::web("  https://a.b/c  "), "web:https://a.b/c" },
             Case { DetailTabId::pdfUrl(" https://a.b/c.pdf\n"), "pdf-url:https://a.b/c.pdf" },
         })
        EXPECT_EQ(c.id, QString::fromUtf8(c.expected));
}

TEST(DetailTab, KindsKeepTheirOrderAndNames)
{
    EXPECT_EQ(static_cast<int>(DetailTabKind::start), 11);
    EXPECT_EQ(detailTabKindName(DetailTabKind::regulationPdf), "regulationPdf");
    EXPECT_EQ(detailTabKindFromName("fileHistory"), DetailTabKind::fileHistory);
    EXPECT_FALSE(detailTabKindFromName("nothing"));
    DetailTab const start = StartDetailTab {};
    EXPECT_EQ(tabId(start), "start");
    EXPECT_EQ(tabTitle(start), "Start");
    EXPECT_EQ(tabKind(start), DetailTabKind::start);
    EXPECT_EQ(tabId(DetailTab(FileHistoryDetailTab {})), "file-history");
}

TEST(DetailTab, EqualMeansSameKindAndSameId)
{
    DetailTab const a = WebDetailTab { "web:x", "One", "x" };
    DetailTab const b = WebDetailTab { "web:x", "Two", "x" };
    DetailTab const c = PdfFileDetailTab { "web:x", "One", "x" };
    EXPECT_TRUE(sameTab(a, b));
    EXPECT_FALSE(sameTab(a, c));
}

TEST(WebTabTitle, HostWithoutOneLeadingWwwElseTheTrimmedText)
{
    EXPECT_EQ(webTabTitleFor("  https://www.example.com/a?b  "), "example.com");
    EXPECT_EQ(webTabTitleFor("https://www.www.x.org"), "www.x.org");
    EXPECT_EQ(webTabTitleFor("https://docs.example.com"), "docs.example.com");
    EXPECT_EQ(webTabTitleFor("  not an address  "), "not an address");
}

TEST(FileEntry, DisplayNameFallsBackToThePathsLastSegment)
{
    EXPECT_EQ((FileEntry { "", "/a/b.pdf", "  Nice  " }.displayName()), "Nice");
    EXPECT_EQ((FileEntry { "", "/a/b.pdf?x=1", " " }.displayName()), "b.pdf");
    EXPECT_EQ(fileEntryForPath("/a/c.txt").name, "c.txt");
    EXPECT_EQ(fileEntryForPath("/a/c.txt", " T ").name, "T");
}
