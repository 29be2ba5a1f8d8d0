#include "app/features/agent/tools/regulation_pdf_source.h"

#include <gtest/gtest.h>

using namespace tessarin::agent_tools;
using tessarin::values::Json;

TEST(AbsolutePdfUrl, KeepsAbsoluteLocationsAndPrefixesHostLikeOnes)
{
    struct Case {
        char const* location;
        char const* expected;
    };
    Case const cases[] = {
        { "  ", "" },
        { " HTTPS://Example.org/a.pdf ", "HTTPS://Example.org/a.pdf" },
        { "file:///tmp/a.pdf", "file:///tmp/a.pdf" },
        { "/Users/a/b.pdf", "/Users/a/b.pdf" },
        { "C:\\docs\\b.pdf", "C:\\docs\\b.pdf" },
        { "c:/docs/b.pdf", "c:/docs/b.pdf" },
        { "peraturan.go.id/files/uu.pdf", "https://peraturan.go.id/files/uu.pdf" },
        { "uu.pdf", "https://uu.pdf" },
        { "files/uu.pdf", "files/uu.pdf" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(absolutePdfUrl(QString::fromUtf8(c.location)), QString::fromUtf8(c.expected)) << c.location;
}

TEST(ResolveRegulationPdfUris, PrefersStoredThenLinkThenOriginalThenPreview)
{
    auto all = resolveRegulationPdfUris(QStringLiteral(" s.pdf "), QStringLiteral("o.pdf"), "d.pdf", "p.pdf");
    EXPECT_EQ(all.primary, "s.pdf");
    EXPECT_EQ(all.secondary, QStringLiteral("p.pdf"));

    auto linkOnly = resolveRegulationPdfUris(std::nullopt, QStringLiteral("o.pdf"), "d.pdf", "");
    EXPECT_EQ(linkOnly.primary, "d.pdf");
    EXPECT_EQ(linkOnly.secondary, std::nullopt);

    auto original = resolveRegulationPdfUris(QStringLiteral("  "), QStringLiteral("o.pdf"), "", "p.pdf");
    EXPECT_EQ(original.primary, "o.pdf");
    EXPECT_EQ(original.secondary, QStringLiteral("p.pdf"));

    auto previewOnly = resolveRegulationPdfUris(std::nullopt, std::nullopt, "", "p.pdf");
    EXPECT_EQ(previewOnly.primary, "p.pdf");
    EXPECT_EQ(previewOnly.secondary, std::nullopt);

    auto nothing = resolveRegulationPdfUris(std::nullopt, std::nullopt, "", "");
    EXPECT_EQ(nothing.primary, "");
    EXPECT_EQ(nothing.secondary, std::nullopt);

    // The stored URL equal to the preview: the link download address is the second choice.
    auto samePreview = resolveRegulationPdfUris(QStringLiteral("p.pdf"), std::nullopt, "d.pdf", "p.pdf");
    EXPECT_EQ(samePreview.primary, "p.pdf");
    EXPECT_EQ(samePreview.secondary, QStringLiteral("d.pdf"));
}

TEST(FirstLinkDownloadUri, ReadsOnlyTheFirstPair)
{
    struct Case {
        char const* json;
        std::optional<QString> expected;
    };
    Case const cases[] = {
        { "[]", std::nullopt },
        { R"([["PDF", "  https://a/b.pdf  "], ["x", "c"]])", QStringLiteral("https://a/b.pdf") },
        { R"([["PDF"], ["x", "https://c.pdf"]])", std::nullopt },
        { R"([["PDF", "   "]])", std::nullopt },
        { R"([["PDF", 7]])", std::nullopt },
        { R"(["https://a.pdf"])", std::nullopt },
        { R"({"a": 1})", std::nullopt },
    };
    for (Case const& c : cases) {
        Json const value = Json::parse(c.json);
        EXPECT_EQ(firstLinkDownloadUri(&value), c.expected) << c.json;
    }
    EXPECT_EQ(firstLinkDownloadUri(nullptr), std::nullopt);
}
