#include "sample_routes.h"

#include <gmock/gmock.h>

using namespace tessarin::router;

namespace {

TEST(RouteTable, MatchesNestedRoutesInDeclarationOrder)
{
    RouteTable table(sample::routes());
    struct Case {
        char const* location;
        char const* leafPattern;
        std::optional<int> branch;
        Parameters params;
    };
    Case const cases[] = {
        { "/", "/", 0, {} },
        { "/search-results?q=uu", "/search-results", 0, {} },
        { "/topic/42/notes", "/topic/:topicId/notes", 0, { { "topicId", "42" } } },
        { "/docs", "/docs", 1, {} },
        { "/docs/notes", "/docs/notes", 1, {} }, // not a document called "notes"
        { "/docs/notes/", "/docs/notes", 1, {} },
        { "/docs/regulation/uu-1-2020", "/docs/regulation/:slug", 1, { { "slug", "uu-1-2020" } } },
        { "/docs/a%2Fb%20c", "/docs/:id", 1, { { "id", "a/b c" } } },
        { "/agent/playbooks/pb_1/edit", "/agent/playbooks/:playbookId/edit", 2, { { "playbookId", "pb_1" } } },
        { "/workspaces/w1/sessions/s9", "/workspaces/:workspaceId/sessions/:sessionId", 3,
            { { "workspaceId", "w1" }, { "sessionId", "s9" } } },
        { "/login?next=/agent", "/login", std::nullopt, {} },
    };
    for (auto const& c : cases) {
        auto match = table.match(*Location::parse(QString::fromUtf8(c.location)));
        ASSERT_TRUE(match) << c.location;
        EXPECT_EQ(match->chain.back().fullPath, c.leafPattern) << c.location;
        EXPECT_EQ(match->branch, c.branch) << c.location;
        EXPECT_EQ(match->pathParameters, c.params) << c.location;
    }
    for (char const* missing : { "/nowhere", "/docs/a/b", "/agent/playbooks/x", "/Docs" })
        EXPECT_FALSE(table.match(*Location::parse(QString::fromUtf8(missing)))) << missing;
}

TEST(RouteTable, NamedLocationsEncodeEachPathValueAsOneSegment)
{
    RouteTable table(sample::routes());
    EXPECT_EQ(table.namedLocation("docs-document", { { "id", "uri:a/b c" } }), "/docs/uri%3Aa%2Fb%20c");
    EXPECT_EQ(table.namedLocation("workspace-sessions", { { "workspaceId", "w1" } }), "/workspaces/w1/sessions");
    EXPECT_EQ(table.namedLocation("agent", {}, { { "prompt", "a&b" }, { "send", "1" } }), "/agent?prompt=a%26b&send=1");
    EXPECT_FALSE(table.namedLocation("no-such-route").has_value());
    EXPECT_FALSE(table.namedLocation("docs-document").has_value());
    EXPECT_FALSE(table.namedLocation("docs-document", { { "id", "" } }).has_value());

    // What a name builds, the matcher reads back.
    auto built = table.namedLocation("docs-document", { { "id", "x/y" } });
    EXPECT_EQ(table.match(*Location::parse(*built))->pathParameters, (Parameters { { "id", "x/y" } }));
}

TEST(RouteTable, RefusesInconsistentDeclarations)
{
    auto page = sample::label("p");
    EXPECT_THROW(RouteTable({ Route { "/a", "same", page, {}, {}, {} }, Route { "/b", "same", page, {}, {}, {} } }),
        std::invalid_argument);
    EXPECT_THROW(RouteTable({ Route { "/a", "", {}, {}, {}, {} } }), std::invalid_argument);
    EXPECT_THROW(RouteTable({ Route { "", "x", page, {}, {}, {} } }), std::invalid_argument);
}

Resolution resolve(RouteTable const& table, char const* location, Redirect top = {})
{
    return table.resolve(*Location::parse(QString::fromUtf8(location)), top, 5);
}

TEST(RouteTable, RouteRedirectsApplyOnlyToTheRoutesOwnLocation)
{
    RouteTable table(sample::routes());
    struct Case {
        char const* from;
        char const* to;
    };
    Case const cases[] = {
        { "/topic/42", "/topic/42/regulations" },
        { "/topic/42/", "/topic/42/regulations" },
        { "/topic/42/notes", "/topic/42/notes" },
        { "/workspaces/w1", "/workspaces/w1/sessions" },
        { "/workspaces/w1/sessions/s1", "/workspaces/w1/sessions/s1" },
    };
    for (auto const& c : cases) {
        auto r = resolve(table, c.from);
        ASSERT_TRUE(r.match) << c.from << ": " << r.error.toStdString();
        EXPECT_EQ(r.location.toString(), c.to) << c.from;
    }
}

TEST(RouteTable, RedirectsStopAfterTheLimit)
{
    RouteTable table(sample::routes());
    // Each hop adds one to n: /docs/1 → /docs/2 → ...
    auto hops = [](int count) {
        return [count](RouteState const& s) -> std::optional<QString> {
            auto segments = s.location.segments();
            if (segments.size() == 2 && segments[0] == "docs") {
                int n = segments[1].toInt();
                if (n < count)
                    return QStringLiteral("/docs/%1").arg(n + 1);
            }
            return std::nullopt;
        };
    };
    auto five = resolve(table, "/docs/0", hops(5));
    ASSERT_TRUE(five.match) << five.error.toStdString();
    EXPECT_EQ(five.redirects, 5);
    EXPECT_EQ(five.location.toString(), "/docs/5");

    auto six = resolve(table, "/docs/0", hops(6));
    EXPECT_FALSE(six.match);
    EXPECT_THAT(six.error.toStdString(), ::testing::HasSubstr("Too many redirects"));

    Redirect loop = [](RouteState const& s) -> std::optional<QString> {
        return s.location.path() == "/login" ? "/onboarding" : "/login";
    };
    auto looped = resolve(table, "/login", loop);
    EXPECT_FALSE(looped.match);
    EXPECT_EQ(looped.redirects, 6);

    // An answer equal to the location is no redirect at all.
    auto same = resolve(table, "/docs", [](RouteState const&) -> std::optional<QString> { return "/docs"; });
    EXPECT_TRUE(same.match);
    EXPECT_EQ(same.redirects, 0);

    auto bad = resolve(table, "/docs", [](RouteState const&) -> std::optional<QString> { return "https://x.y/"; });
    EXPECT_FALSE(bad.match);
    EXPECT_THAT(bad.error.toStdString(), ::testing::HasSubstr("Invalid redirect"));

    auto failing = resolve(table, "/docs",
        [](RouteState const&) -> std::optional<QString> { throw std::runtime_error("state not ready"); });
    EXPECT_FALSE(failing.match);
    EXPECT_THAT(failing.error.toStdString(), ::testing::HasSubstr("state not ready"));
}

TEST(RouteTable, TopLevelRedirectRunsBeforeRouteRedirects)
{
    RouteTable table(sample::routes());
    // A legacy path rewritten at the top, then completed by the route's own redirect.
    auto r = resolve(table, "/library/w7", [](RouteState const& s) -> std::optional<QString> {
        if (s.location.path().startsWith("/library/"))
            return "/workspaces/" + s.location.path().mid(9);
        return std::nullopt;
    });
    ASSERT_TRUE(r.match);
    EXPECT_EQ(r.location.toString(), "/workspaces/w7/sessions");
    EXPECT_EQ(r.redirects, 2);
}

} // namespace
