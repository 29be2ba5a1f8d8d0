#include "app/shared/regulation_links/regulation_pdf_url.h"

#include <gtest/gtest.h>

using namespace tessarin::regulation_links;

TEST(NormalizeRegulationPdfUrl, CleansTheCommonShapesOfLinkTexts)
{
    struct Case {
        char const* input;
        char const* expected;
    };
    Case const cases[] = {
        { "", "" },
        { "   ", "" },
        { "  https://a.go.id/x.pdf  ", "https://a.go.id/x.pdf" },
        { R"(["https://a.go.id/1.pdf","https://b.go.id/2.pdf"])", "https://a.go.id/1.pdf" },
        { R"(["not a link","b.go.id/2.pdf"])", "https://b.go.id/2.pdf" },
        { R"({"files":[{"url":"http://c.id/3.pdf"}]})", "http://c.id/3.pdf" },
        // Invalid JSON falls back to the first address in the text.
        { R"([broken "https://d.id/4.pdf", x])", "https://d.id/4.pdf" },
        { "see https://e.id/5.pdf, or later", "https://e.id/5.pdf" },
        { "download at files.example.com/path/6.pdf today", "https://files.example.com/path/6.pdf" },
        { "/local/file.pdf", "/local/file.pdf" },
        { "file:///tmp/x.pdf", "file:///tmp/x.pdf" },
        { "C:\\docs\\x.pdf", "C:\\docs\\x.pdf" },
        { "no address here", "no address here" },
        { "https://peraturan.go.id/read/uu-1-2020.pdf", "https://peraturan.go.id/Download/uu-1-2020.pdf" },
        { "https://www.peraturan.go.id/read/abc", "https://www.peraturan.go.id/Download/abc" },
        { "https://other.go.id/read/abc", "https://other.go.id/read/abc" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(normalizeRegulationPdfUrl(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(NormalizeRegulationPdfUrl, TheOfficialHostIsASetting)
{
    QString before = officialRegulationHost();
    setOfficialRegulationHost(QStringLiteral("mirror.example.org"));
    EXPECT_EQ(normalizeRegulationPdfUrl(QStringLiteral("https://mirror.example.org/read/1")),
        QStringLiteral("https://mirror.example.org/Download/1"));
    EXPECT_EQ(normalizeRegulationPdfUrl(QStringLiteral("https://peraturan.go.id/read/1")),
        QStringLiteral("https://peraturan.go.id/read/1"));
    setOfficialRegulationHost(before);
}

TEST(ChoosePdfSource, PrefersTheCandidateThatLooksLikeAPdf)
{
    auto s = choosePdfSource(QStringLiteral("https://a.id/x.PDF"), QStringLiteral("https://a.id/viewer"));
    EXPECT_EQ(s.primary, QStringLiteral("https://a.id/x.PDF"));
    EXPECT_EQ(s.fallback, QStringLiteral("https://a.id/viewer"));

    s = choosePdfSource(std::nullopt, QStringLiteral("https://a.id/y.pdf"));
    EXPECT_EQ(s.primary, QStringLiteral("https://a.id/y.pdf"));
    EXPECT_EQ(s.fallback, std::nullopt);

    // Neither or both look like PDFs: the second wins, the first stays as fallback.
    s = choosePdfSource(QStringLiteral("https://a.id/1"), QStringLiteral("https://a.id/2"));
    EXPECT_EQ(s.primary, QStringLiteral("https://a.id/2"));
    EXPECT_EQ(s.fallback, QStringLiteral("https://a.id/1"));
    s = choosePdfSource(QStringLiteral("https://a.id/1.pdf?x=1"), QStringLiteral("https://a.id/1.pdf"));
    EXPECT_EQ(s.primary, QStringLiteral("https://a.id/1.pdf"));
    EXPECT_EQ(s.fallback, std::nullopt);
    s = choosePdfSource(QStringLiteral("https://a.id/1"), std::nullopt);
    EXPECT_EQ(s.primary, QStringLiteral("https://a.id/1"));
    EXPECT_EQ(s.fallback, QStringLiteral("https://a.id/1"));
    s = choosePdfSource(std::nullopt, std::nullopt);
    EXPECT_TRUE(s.primary.isEmpty());
}

TEST(LooksLikePdfUrl, NeedsAPdfExtensionAndNoViewerPage)
{
    EXPECT_TRUE(looksLikePdfUrl(QStringLiteral("https://a.id/x.pdf")));
    EXPECT_FALSE(looksLikePdfUrl(QStringLiteral("https://a.id/x.pdf/view")));
    EXPECT_FALSE(looksLikePdfUrl(QStringLiteral("https://peraturan.go.id/read/x.pdf")));
    EXPECT_FALSE(looksLikePdfUrl(QString()));
}
