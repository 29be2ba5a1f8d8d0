#include "app/core/routing/location_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace tessarin::routing;

TEST(LocationRules, RedirectChain)
{
    struct Case {
        bool completed;
        char const* location;
        std::optional<QString> expected;
    } const cases[] = {
        { false, "/", QStringLiteral("/onboarding") },
        { false, "/docs/abc?p=2", QStringLiteral("/onboarding?next=%2Fdocs%2Fabc%3Fp%3D2") },
        { false, "/login?next=/agent", std::nullopt }, { false, "/onboarding/", std::nullopt },
        { true, "/onboarding", QStringLiteral("/") }, { true, "/onboarding?mode=replay", std::nullopt },
        { true, "/onboarding?mode=resume", std::nullopt }, { true, "/read/document/abc", QStringLiteral("/docs/abc") },
        { true, "/read/document/a%20b", QStringLiteral("/docs/a%20b") }, // decoded once, encoded once
        { true, "/read/document/", QStringLiteral("/docs") },
        { true, "/read/regulation/some-slug", QStringLiteral("/docs/regulation/some-slug") },
        { true, "/read/foo", QStringLiteral("/docs/foo") },
        { true, "/read/x/y?q=1#f", QStringLiteral("/docs/x/y?q=1#f") }, { true, "/read", QStringLiteral("/docs") },
        { true, "/notes/x?q=1", QStringLiteral("/docs/notes?q=1") }, { true, "/library/abc?x=1", QStringLiteral("/") },
        { true, "/agent", std::nullopt },
        { false, "/read/foo", QStringLiteral("/onboarding?next=%2Fdocs%2Ffoo") }, // legacy first, then onboarding
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(appRedirect(c.completed, QString::fromUtf8(c.location)), c.expected);
    }
}

TEST(LocationRules, DefaultChildRedirects)
{
    EXPECT_EQ(redirectToDefaultChild("/topic/42", "/topic/42", "regulations"), QStringLiteral("/topic/42/regulations"));
    EXPECT_EQ(
        redirectToDefaultChild("/topic/42", "/topic/42/", "regulations"), QStringLiteral("/topic/42/regulations"));
    EXPECT_EQ(redirectToDefaultChild("/topic/42", "/topic/42/notes", "regulations"), std::nullopt);
    EXPECT_EQ(redirectToDefaultChild("/workspaces/w1", "/workspaces/w1", "sessions"),
        QStringLiteral("/workspaces/w1/sessions"));
}

TEST(LocationRules, SafeOnboardingNext)
{
    struct Case {
        std::optional<QString> next;
        QString expected;
    } const cases[] = {
        { QStringLiteral("/docs/abc"), QStringLiteral("/docs/abc") },
        { QStringLiteral("  /agent?x=1 "), QStringLiteral("/agent?x=1") },
        { QStringLiteral("https://evil.example/x"), QStringLiteral("/fallback") },
        { QStringLiteral("//evil.example/x"), QStringLiteral("/fallback") },
        { QStringLiteral("docs/abc"), QStringLiteral("/fallback") },
        { QStringLiteral("/onboarding/"), QStringLiteral("/fallback") },
        { QStringLiteral(" "), QStringLiteral("/fallback") },
        { std::nullopt, QStringLiteral("/fallback") },
    };
    for (Case const& c : cases)
        EXPECT_EQ(safeOnboardingNext(c.next, QStringLiteral("/fallback")), c.expected)
            << c.next.value_or("none").toStdString();
}

TEST(LocationRules, DocsPaths)
{
    EXPECT_EQ(docsDocumentPath("a b/c"), QStringLiteral("/docs/a%20b%2Fc"));
    EXPECT_TRUE(isDocsDocumentPath("/docs/abc"));
    EXPECT_FALSE(isDocsDocumentPath("/docs/notes"));
    EXPECT_FALSE(isDocsDocumentPath("/docs/notes/"));
    EXPECT_FALSE(isDocsDocumentPath("/docs/"));
    EXPECT_FALSE(isDocsDocumentPath("/docs/a/b"));
}

TEST(LocationRules, ParseSelections)
{
    EXPECT_EQ(parseSelections("3, 5-7;9"), (QList<int> { 3, 5, 6, 7, 9 }));
    EXPECT_EQ(parseSelections("7-5 -2 x 4 4"), (QList<int> { 4, 4 }));
    EXPECT_EQ(parseSelections("   "), QList<int> {});
    // A huge range is cut at the limit instead of running for ever.
    EXPECT_EQ(parseSelections("1-2000000000").size(), kMaxSelections);
    EXPECT_EQ(parseSelections("1-9999 5 6 7").size(), kMaxSelections);
}

}
