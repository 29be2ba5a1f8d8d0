#include "app/features/searches/highlight.h"

#include <gtest/gtest.h>

using namespace tessarin::searches;

TEST(HighlightMatches, MarksQueryWords)
{
    struct Case {
        char const* text;
        char const* query;
        char const* expected;
    };
    Case const cases[] = {
        { "Undang Undang Pajak", "pajak", "Undang Undang <mark>Pajak</mark>" },
        { "Pajak", "p", "Pajak" },
        { "", "pajak", "" },
        { "<mark>x</mark> pajak", "pajak", "<mark>x</mark> pajak" },
        // The longer word wins where both match.
        { "pajak pajakan", "pa pajakan", "<mark>pa</mark>jak <mark>pajakan</mark>" },
        { "pasal (1) a.b axb", "(1) a.b", "pasal <mark>(1)</mark> <mark>a.b</mark> axb" },
        { "kerja kerja", "  kerja   KERJA ", "<mark>kerja</mark> <mark>kerja</mark>" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(
            highlightMatches(QString::fromUtf8(c.text), QString::fromUtf8(c.query)), QString::fromUtf8(c.expected))
            << c.text << " / " << c.query;
}

TEST(ShortTitle, CutsTheAbbreviationAndOneSeparatorRun)
{
    EXPECT_EQ(shortTitleAfterAbbreviation(QStringLiteral(" UU 1 – Cipta Kerja "), QStringLiteral("UU 1")),
        QStringLiteral("Cipta Kerja"));
    EXPECT_EQ(
        shortTitleAfterAbbreviation(QStringLiteral("UU 1 -:- A - B"), QStringLiteral("uu 1")), QStringLiteral("A - B"));
    EXPECT_EQ(
        shortTitleAfterAbbreviation(QStringLiteral("Tentang UU"), QStringLiteral("UU")), QStringLiteral("Tentang UU"));
    EXPECT_EQ(shortTitleAfterAbbreviation(QStringLiteral(" UU "), QStringLiteral("UU")), QStringLiteral(" UU "));
    SearchRegulations r;
    r.title = QStringLiteral("PP 5: Lingkungan");
    r.abbr = QStringLiteral(" PP 5 ");
    EXPECT_EQ(titleOnlyFallback(r), QStringLiteral("Lingkungan"));
}

TEST(ResolveTitleHighlight, KeepsAHighlightAboutTheShortTitle)
{
    QString shortTitle = QStringLiteral("Cipta Kerja");
    EXPECT_EQ(resolveTitleHighlight(QStringLiteral(" Cipta <mark>Kerja</mark> "), QStringLiteral("x"), shortTitle),
        QStringLiteral("Cipta <mark>Kerja</mark>"));
    EXPECT_EQ(resolveTitleHighlight(QStringLiteral("<mark>Lain</mark>"), QStringLiteral("cipta"), shortTitle),
        QStringLiteral("<mark>Cipta</mark> Kerja"));
    EXPECT_EQ(
        resolveTitleHighlight(QStringLiteral("plain"), QStringLiteral("zz"), shortTitle), QStringLiteral("plain"));
    EXPECT_EQ(resolveTitleHighlight(QString(), QStringLiteral("zz"), shortTitle), shortTitle);
}

TEST(MarkedSpans, SplitsAtTagsAndToleratesUnbalancedOnes)
{
    using S = std::vector<TextSpan>;
    EXPECT_EQ(markedSpans(QStringLiteral("a <mark>b</mark> c")),
        (S { { QStringLiteral("a "), false }, { QStringLiteral("b"), true }, { QStringLiteral(" c"), false } }));
    // A closing tag before the first opening one marks what stands before it.
    EXPECT_EQ(markedSpans(QStringLiteral("x</mark>y<mark>z")),
        (S { { QStringLiteral("x"), true }, { QStringLiteral("y"), false }, { QStringLiteral("z"), false } }));
    EXPECT_EQ(markedSpans(QStringLiteral("<mark>a</mark>b</mark>c")),
        (S { { QStringLiteral("a"), true }, { QStringLiteral("b"), false } }));
}
