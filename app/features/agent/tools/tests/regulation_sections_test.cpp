#include "app/features/agent/tools/regulation_sections.h"

#include <gtest/gtest.h>

using namespace tessarin::agent_tools;

TEST(NormalizePasal, FindsTheSectionTitleWhateverTheSpelling)
{
    struct Case {
        char const* pasal;
        char const* title;
    };
    Case const cases[] = {
        { "  pasal   7a ", "Pasal 7a" },
        { "7", "Pasal 7" },
        { "12a", "Pasal 12a" },
        { "PASAL 12A", "Pasal 12A" },
        { "Pasal\t5", "Pasal 5" },
        { "BAB  II", "BAB II" },
        { "12ab", "12ab" },
        { "pasalan 3", "pasalan 3" },
        { "   ", "" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(normalizePasal(QString::fromUtf8(c.pasal)), QString::fromUtf8(c.title)) << c.pasal;
}

TEST(SearchTerms, TheQueryThenUpToThreeLongerWords)
{
    EXPECT_EQ(searchTerms("UU no 5 tahun"), (QStringList { "UU no 5 tahun", "tahun" }));
    EXPECT_EQ(searchTerms("hak cipta atas karya musik"),
        (QStringList { "hak cipta atas karya musik", "hak", "cipta", "atas" }));
    EXPECT_EQ(searchTerms("cuti"), (QStringList { "cuti" }));
    EXPECT_EQ(searchTerms("cuti cuti pegawai"), (QStringList { "cuti cuti pegawai", "cuti", "pegawai" }));
}

TEST(Snippet, ShowsTheTextAroundTheFirstMatch)
{
    QString const before = QString(100, u'a');
    QString const after = QString(300, u'b');
    QString const text = before + QStringLiteral(" Cuti  Tahunan ") + after;
    QString const found = snippet(text, QStringLiteral("cuti tahunan"));
    // The collapsed text has the match at 101, so the snippet runs from 21 to 321.
    EXPECT_EQ(found,
        QChar(0x2026) + QString(79, u'a') + QStringLiteral(" Cuti Tahunan ") + QString(207, u'b') + QChar(0x2026));

    // Without the whole query a later search term places the window.
    EXPECT_TRUE(snippet(QStringLiteral("hak pegawai"), QStringLiteral("cuti pegawai")).startsWith(u"hak pegawai"));
    EXPECT_EQ(snippet(QString(301, u'x'), QStringLiteral("nothing")), QString(300, u'x') + QChar(0x2026));
    EXPECT_EQ(snippet(QStringLiteral(" \n "), QStringLiteral("x")), "");
}

TEST(RegulationContentIndex, SortsBySectionIndexThenPage)
{
    RegulationContentIndex index;
    index.sections = { { "c", "Pasal 2", 4, 2, {} }, { "a", "BAB I", 3, 1, {} }, { "b", "Pasal 1", 1, 1, {} } };
    std::vector<RegulationSection> const sorted = index.sorted();
    EXPECT_EQ(sorted[0].id, "b");
    EXPECT_EQ(sorted[1].id, "a");
    EXPECT_EQ(sorted[2].id, "c");
    EXPECT_EQ(index.maxPage(), 4);
    EXPECT_TRUE(index.hasExtractedText());
    EXPECT_EQ(RegulationContentIndex {}.maxPage(), 0);
}
