#include "shell_test_support.h"

#include "app/platform/router/router_view.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

using namespace tessarin;
using namespace shell_test;

// Each route's screen and the arguments it is given, as the routes build them.
class RouteScreensTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto environment = shell::standins::makeStandinEnvironment();
        environment->screens = std::make_shared<shell::ScreenRegistry>(
            [this](shell::ScreenRequest const& request, shell::Describe const&) {
                last = request;
                return new QLabel(request.screen);
            });
        container = makeContainer(storeWithOnboarding(true), environment);
        router = container->read(shell::appRouterProvider);
        view = std::make_unique<router::RouterView>(*router, [](router::RouteState const&) { return new QLabel; });
    }

    shell::ScreenRequest last;
    std::unique_ptr<state::ProviderContainer> container;
    std::shared_ptr<router::Router> router;
    std::unique_ptr<router::RouterView> view;
};

TEST_F(RouteScreensTest, ScreensAndTheirArguments)
{
    struct Case {
        char const* location;
        char const* screen;
        char const* arguments;
    };
    Case const cases[] = {
        { "/", "HomePage", "none" },
        { "/search-results", "SearchPage", "q: none" },
        { "/entity/e1", "EntityDetailPage", "id: e1" },
        { "/topic/7/assistant/s2", "TopicDetailPage", "topicId: 7, tab: assistant, sessionId: s2" },
        { "/entity-by-name?name=Bank", "EntityDetailByNamePage", "name: Bank" },
        { "/regulations/uu-1", "RegulationBySlugPage", "slug: uu-1" },
        { "/docs/regulation/uu-1?p=x", "DocsRegulationPdfPage", "slug: uu-1, page: 1" },
        { "/agent?prompt=hi&send=1", "AgentPage",
            "regulationId: , prompt: hi, pn: , send: true, fileHistory: , fhn: " },
        { "/agent/playbooks/new", "PlaybookEditorPage", "playbookId: none" },
        { "/workspaces/w1/tables/t9", "WorkspacePage",
            "workspaceId: w1, tab: tables, content: WorkspaceTableDetailPage, header: no, maxWidth: 1600, tableId: "
            "t9" },
        { "/workspaces/w1/memory", "WorkspacePage",
            "workspaceId: w1, tab: memory, content: WorkspaceComingSoon, header: yes, maxWidth: 1120, icon: "
            "psychology, title: "
            "Workspace memory, text: MEMORY.md, confirmed facts, and pinned files will be injected into every chat in "
            "this "
            "workspace. Nothing is learned without your approval." },
        { "/settings/history", "FileHistoryPage", "none" },
        { "/onboarding?mode=resume&source=menu", "OnboardingPage", "mode: resume, next: none, source: menu" },
    };
    for (Case const& c : cases) {
        router->go(QString::fromUtf8(c.location));
        EXPECT_EQ(last.screen, QString::fromUtf8(c.screen)) << c.location;
        EXPECT_EQ(last.argumentsText(), QString::fromUtf8(c.arguments)) << c.location;
    }
}

TEST_F(RouteScreensTest, ASessionGetsTheDraftHandedOverWithTheNavigation)
{
    router->go(QStringLiteral("/workspaces/w1/sessions/s1"), shell::WorkspaceDraft { QStringLiteral("hello") });
    auto const* args = std::any_cast<shell::WorkspacePageArguments>(&last.typed);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->sessionId, QStringLiteral("s1"));
    EXPECT_FALSE(args->showHeader);
    ASSERT_TRUE(args->draft);
    EXPECT_EQ(args->draft->text, QStringLiteral("hello"));

    router->go(QStringLiteral("/workspaces/w2/sessions/s3"));
    args = std::any_cast<shell::WorkspacePageArguments>(&last.typed);
    ASSERT_TRUE(args);
    EXPECT_FALSE(args->draft);
}

}
