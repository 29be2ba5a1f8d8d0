#include "sample_routes.h"

#include <gmock/gmock.h>

using namespace tessarin::router;

namespace {

struct Recorder : RouterObserver {
    std::vector<std::string> events;
    static std::string text(Page const& p)
    {
        if (p.kind == Page::Kind::Shell)
            return "shell";
        if (p.kind == Page::Kind::Error)
            return "error";
        return p.state.location.toString().toStdString();
    }
    void didPush(Page const& page, Page const*) override { events.push_back("push " + text(page)); }
    void didReplace(Page const& page, Page const& old) override
    {
        events.push_back("replace " + text(old) + " -> " + text(page));
    }
    void didPop(Page const& page, Page const* visible) override
    {
        events.push_back("pop " + text(page) + " -> " + (visible ? text(*visible) : "none"));
    }
    void didRemove(Page const& page) override { events.push_back("remove " + text(page)); }
};

std::vector<QString> locations(std::vector<Page> const& stack)
{
    std::vector<QString> out;
    for (auto const& p : stack)
        out.push_back(p.state.location.toString());
    return out;
}

TEST(Router, BranchesAreBuiltLazilyAndKeepTheirStacks)
{
    Router router({ sample::routes(), {}, 5, "/", {} });
    EXPECT_EQ(router.currentBranch(), 0);
    EXPECT_TRUE(router.branchStack(1).empty());
    EXPECT_TRUE(router.branchStack(2).empty());

    router.go("/docs/abc?p=2");
    router.push("/docs/regulation/uu-1");
    EXPECT_EQ(router.currentBranch(), 1);
    EXPECT_EQ(locations(router.branchStack(1)),
        (std::vector<QString> { "/docs/abc?p=2", "/docs/abc?p=2", "/docs/regulation/uu-1" }));

    router.goBranch(2);
    EXPECT_EQ(router.location().toString(), "/agent");
    router.push("/agent/playbooks");

    router.goBranch(1);
    EXPECT_EQ(router.location().toString(), "/docs/regulation/uu-1"); // as it was left
    EXPECT_EQ(router.branchStack(1).size(), 3u);
    router.goBranch(2);
    EXPECT_EQ(router.location().toString(), "/agent/playbooks");

    router.goBranch(1, Router::InitialLocation::Yes);
    EXPECT_EQ(locations(router.branchStack(1)), (std::vector<QString> { "/docs" }));
    EXPECT_EQ(router.branchStack(2).size(), 2u); // untouched by the reset of another branch

    router.goBranch(9); // out of range: nothing happens
    EXPECT_EQ(router.currentBranch(), 1);
}

TEST(Router, LeavingTheShellKeepsBranchStacksForTheReturn)
{
    Router router({ sample::routes(), {}, 5, "/docs", {} });
    router.push("/docs/regulation/a");
    router.go("/login?next=/agent");
    EXPECT_FALSE(router.shellVisible());
    EXPECT_EQ(router.location().toString(), "/login?next=/agent");
    router.goBranch(1);
    EXPECT_TRUE(router.shellVisible());
    EXPECT_EQ(router.location().toString(), "/docs/regulation/a");
}

TEST(Router, EqualPageKeysReuseOnePage)
{
    Router router({ sample::routes(), {}, 5, "/docs/one", {} });
    auto const first = router.visiblePage().id;
    router.go("/docs/two?p=3");
    EXPECT_EQ(router.visiblePage().id, first); // "global-docs" for every document
    EXPECT_EQ(router.state().pathParameter("id"), "two");
    EXPECT_EQ(router.state().queryParameter("p"), "3");

    router.go("/docs/regulation/a");
    auto const regulation = router.visiblePage().id;
    EXPECT_NE(regulation, first);
    router.go("/docs/regulation/b");
    EXPECT_NE(router.visiblePage().id, regulation); // the key carries the slug
}

TEST(Router, PushReplacePopAndObservers)
{
    Recorder recorder;
    Router router({ sample::routes(), {}, 5, "/agent", { &recorder } });
    EXPECT_THAT(recorder.events, ::testing::ElementsAre("push shell", "push /agent"));
    recorder.events.clear();

    EXPECT_FALSE(router.canPop());
    router.push("/agent/playbooks");
    router.replace("/agent/playbooks/new");
    EXPECT_TRUE(router.canPop());
    EXPECT_TRUE(router.pop());
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(router.location().toString(), "/agent");

    router.push("/login");
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.location().toString(), "/agent");
    EXPECT_THAT(recorder.events,
        ::testing::ElementsAre("push /agent/playbooks", "replace /agent/playbooks -> /agent/playbooks/new",
            "pop /agent/playbooks/new -> /agent", "push /login", "pop /login -> /agent"));
}

TEST(Router, UnknownLocationsAndRedirectLoopsShowTheErrorPage)
{
    int count = 0;
    Redirect loop = [&](RouteState const& s) -> std::optional<QString> {
        if (!s.location.path().startsWith("/workspaces"))
            return std::nullopt;
        ++count;
        return s.location.path() == "/workspaces" ? "/workspaces/" : "/workspaces";
    };
    Router router({ sample::routes(), loop, 5, "/", {} });
    router.go("/nowhere");
    EXPECT_EQ(router.visiblePage().kind, Page::Kind::Error);
    EXPECT_EQ(router.location().toString(), "/nowhere");
    router.go("/");
    EXPECT_EQ(router.visiblePage().kind, Page::Kind::Route);

    // "/workspaces" and "/workspaces/" differ as text, so this loop runs to the limit.
    router.go("/workspaces");
    EXPECT_EQ(router.visiblePage().kind, Page::Kind::Error);
    EXPECT_EQ(count, 6);
    EXPECT_THAT(router.state().error.toStdString(), ::testing::HasSubstr("Too many redirects"));
}

TEST(Router, GoNamedCarriesQueryAndExtra)
{
    struct Draft {
        QString text;
    };
    Router router({ sample::routes(), {}, 5, "/", {} });
    router.goNamed("workspace-session", { { "workspaceId", "w 1" }, { "sessionId", "s1" } }, { { "tab", "2" } },
        Draft { "hello" });
    EXPECT_EQ(router.location().toString(), "/workspaces/w%201/sessions/s1?tab=2");
    EXPECT_EQ(router.state().pathParameter("workspaceId"), "w 1");
    ASSERT_TRUE(router.state().extra.has_value());
    EXPECT_EQ(std::any_cast<Draft>(router.state().extra).text, "hello");
    EXPECT_THROW(router.goNamed("workspace-session", { { "workspaceId", "w1" } }), std::invalid_argument);
    EXPECT_EQ(router.location().toString(), "/workspaces/w%201/sessions/s1?tab=2"); // unchanged
}

TEST(Router, ChangedIsSignalledOnEveryNavigation)
{
    Router router({ sample::routes(), {}, 5, "/", {} });
    int changes = 0;
    QObject::connect(&router, &Router::changed, [&] { ++changes; });
    router.go("/docs");
    router.goBranch(0);
    router.push("/search-results?q=a");
    router.pop();
    EXPECT_EQ(changes, 4);
}

} // namespace
