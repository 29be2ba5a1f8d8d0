#include "shell_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace tessarin;
using namespace shell_test;

struct RedirectCase {
    bool completed;
    char const* from;
    char const* path; // where the router lands
    char const* next = nullptr; // the "next" value there, if any
    char const* name = nullptr; // the route name there, if checked
};

void PrintTo(RedirectCase const& c, std::ostream* os) { *os << (c.completed ? "completed " : "new ") << c.from; }

class RedirectTable : public testing::TestWithParam<RedirectCase> { };

TEST_P(RedirectTable, LandsWhereTheRulesSay)
{
    RedirectCase const c = GetParam();
    auto container = makeContainer(storeWithOnboarding(c.completed));
    auto router = container->read(shell::appRouterProvider);
    router->go(QString::fromUtf8(c.from));
    router::Location const at = router->location();
    EXPECT_EQ(at.path(), QString::fromUtf8(c.path));
    EXPECT_EQ(at.queryValue(QStringLiteral("next")), c.next ? std::optional(QString::fromUtf8(c.next)) : std::nullopt);
    if (c.name) {
        EXPECT_EQ(router->state().name, QString::fromUtf8(c.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, RedirectTable,
    testing::Values(
        // A user who has not finished the guide is sent to it, remembering where to go next.
        RedirectCase { false, "/", "/onboarding", nullptr, "onboarding" },
        RedirectCase { false, "/docs/abc?p=2", "/onboarding", "/docs/abc?p=2" },
        RedirectCase { false, "/login?next=/agent", "/login", "/agent", "login" },
        RedirectCase { false, "/signup", "/signup", nullptr, "signup" },
        RedirectCase { false, "/verify-email?token=t", "/verify-email" },
        RedirectCase { false, "/logout-confirmation", "/logout-confirmation" },
        RedirectCase { false, "/read/foo", "/onboarding", "/docs/foo" },
        RedirectCase { false, "/onboarding?mode=replay", "/onboarding", nullptr, "onboarding" },
        // A user who has finished it is sent away from it, unless replaying or resuming.
        RedirectCase { true, "/onboarding", "/", nullptr, "" }, RedirectCase { true, "/onboarding/", "/", nullptr, "" },
        RedirectCase { true, "/onboarding?mode=replay", "/onboarding", nullptr, "onboarding" },
        RedirectCase { true, "/onboarding?mode=resume", "/onboarding", nullptr, "onboarding" },
        // Locations of earlier versions.
        RedirectCase { true, "/read/document/abc", "/docs/abc", nullptr, "docs-document" },
        RedirectCase { true, "/read/document/a%20b", "/docs/a%20b", nullptr, "docs-document" },
        RedirectCase { true, "/read/regulation/some-slug", "/docs/regulation/some-slug", nullptr, "docs-regulation" },
        RedirectCase { true, "/read/foo", "/docs/foo", nullptr, "docs-document" },
        RedirectCase { true, "/read", "/docs", nullptr, "docs" },
        RedirectCase { true, "/read/", "/docs", nullptr, "docs" },
        RedirectCase { true, "/notes/x?q=1", "/docs/notes", nullptr, "docs-notes" },
        RedirectCase { true, "/library/abc", "/", nullptr, "" },
        // A topic and a workspace open on their first tab; deeper locations pass.
        RedirectCase { true, "/topic/42", "/topic/42/regulations", nullptr, "collection-regulations" },
        RedirectCase { true, "/topic/42/", "/topic/42/regulations", nullptr, "collection-regulations" },
        RedirectCase { true, "/topic/42/notes", "/topic/42/notes", nullptr, "collection-notes" },
        RedirectCase {
            true, "/topic/42/assistant/s1", "/topic/42/assistant/s1", nullptr, "collection-assistant-session" },
        RedirectCase { true, "/workspaces/w1", "/workspaces/w1/sessions", nullptr, "workspace-sessions" },
        RedirectCase { true, "/workspaces/w1/tables/t9", "/workspaces/w1/tables/t9", nullptr, "workspace-table" },
        // The notes landing page is not a document called "notes".
        RedirectCase { true, "/docs/notes", "/docs/notes", nullptr, "docs-notes" },
        RedirectCase { true, "/agent/playbooks/p1/edit", "/agent/playbooks/p1/edit", nullptr, "agent-playbook-edit" },
        RedirectCase {
            true, "/settings/writing-assistant", "/settings/writing-assistant", nullptr, "writing-assistant" }));

TEST(AppRouter, AnUnknownLocationShowsTheErrorPageWhoseButtonGoesHome)
{
    auto container = makeContainer(storeWithOnboarding(true));
    auto router = container->read(shell::appRouterProvider);
    router->go(QStringLiteral("/nowhere"));
    EXPECT_EQ(router->visiblePage().kind, router::Page::Kind::Error);

    std::unique_ptr<QWidget> page(shell::buildErrorPage(*router));
    auto* text = page->findChild<QLabel*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("The page you are looking for does not exist"));
    page->findChild<QPushButton*>(QStringLiteral("goBack"))->click();
    EXPECT_EQ(router->location().path(), QStringLiteral("/"));
    EXPECT_EQ(router->currentBranch(), 0);
}

TEST(AppRouter, FinishingTheGuideTakesEffectAtTheNextNavigationWithoutRedirectingNow)
{
    auto container = makeContainer(storeWithOnboarding(false));
    auto router = container->read(shell::appRouterProvider);
    EXPECT_EQ(router->location().path(), QStringLiteral("/onboarding"));
    container->notifier(shell::onboardingStoreProvider).complete();
    EXPECT_EQ(router->location().path(), QStringLiteral("/onboarding"));
    router->go(QStringLiteral("/docs"));
    EXPECT_EQ(router->location().path(), QStringLiteral("/docs"));
    EXPECT_EQ(router->currentBranch(), 1);
}

TEST(AppRouter, EveryDocumentSharesOnePageAndRegulationsGetTheirOwn)
{
    auto container = makeContainer(storeWithOnboarding(true));
    auto router = container->read(shell::appRouterProvider);
    router->go(QStringLiteral("/docs/a"));
    quint64 const first = router->visiblePage().id;
    EXPECT_EQ(router->visiblePage().key, QStringLiteral("global-docs"));
    router->go(QStringLiteral("/docs/b?p=3"));
    EXPECT_EQ(router->visiblePage().id, first);
    router->go(QStringLiteral("/docs/regulation/uu-1"));
    EXPECT_EQ(router->visiblePage().key, QStringLiteral("read-regulation-slug-uu-1"));
}

TEST(AppRouter, TheObserverReportsEachShownScreen)
{
    QStringList reports;
    shell::VisitorTrackingService::setHookForTesting([&](QString const& cls, QString const& name, QString const& args) {
        reports << cls + "|" + name + "|" + args;
    });
    {
        auto container = makeContainer(storeWithOnboarding(true));
        auto router = container->read(shell::appRouterProvider);
        reports.clear();
        router->push(QStringLiteral("/entity/e7"));
        router->push(QStringLiteral("/verify-email"));
        router->pop();
    }
    shell::VisitorTrackingService::setHookForTesting({});
    EXPECT_EQ(reports,
        (QStringList { "EntityDetailPage|entity-detail|id: e7", "VerifyEmailPage|unknown_route|none",
            "EntityDetailPage|entity-detail|id: e7" }));
}

TEST(AppDestinations, FiveBranchesInOrder)
{
    auto const& destinations = shell::appDestinations();
    QStringList locations;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        EXPECT_EQ(destinations[i].branchIndex, int(i));
        locations << destinations[i].location;
    }
    EXPECT_EQ(locations, (QStringList { "/", "/docs", "/agent", "/workspaces", "/settings" }));
    EXPECT_EQ(destinations[4].labelId, QStringLiteral("pengaturan"));
    EXPECT_EQ(shell::destinationPositionForBranch(7), 0);
}

}
