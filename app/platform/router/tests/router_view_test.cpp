#include "sample_routes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gmock/gmock.h>

using namespace tessarin::router;

namespace {

// A document page that shows new states in place.
class DocumentPage : public QLabel, public RoutedPage {
public:
    explicit DocumentPage(RouteState const& s) { setRouteState(s); }
    void setRouteState(RouteState const& s) override { setText(s.pathParameter("id")); }
};

std::vector<RouteNode> routesWithShellFrame(int& framesBuilt, NavigationShell*& seenShell)
{
    auto nodes = sample::routes();
    auto& shell = std::get<ShellRoute>(nodes.back());
    shell.builder = [&](NavigationShell& navigation) {
        ++framesBuilt;
        seenShell = &navigation;
        auto* frame = new QWidget;
        (new QVBoxLayout(frame))->addWidget(navigation.branchContainer());
        return frame;
    };
    // Documents reuse one page widget.
    auto& docs = shell.branches[1].routes[0];
    docs.routes[2].builder = [](RouteState const& s) { return new DocumentPage(s); };
    return nodes;
}

QString textOf(QWidget* w)
{
    auto* label = qobject_cast<QLabel*>(w);
    return label ? label->text() : QString();
}

TEST(RouterView, BranchWidgetsAreBuiltOnFirstVisitAndKeptAcrossSwitches)
{
    int frames = 0;
    NavigationShell* shell = nullptr;
    Router router({ routesWithShellFrame(frames, shell), {}, 5, "/", {} });
    RouterView view(router, [](RouteState const& s) { return new QLabel("error: " + s.error); });

    EXPECT_EQ(frames, 1);
    EXPECT_EQ(view.shellFrame(), view.findChild<QStackedWidget*>()->currentWidget());
    EXPECT_NE(view.branchHost(0), nullptr);
    EXPECT_EQ(view.branchHost(1), nullptr);
    EXPECT_EQ(textOf(view.visibleWidget()), "home /");

    router.go("/docs/first");
    auto* docsPage = view.visibleWidget();
    EXPECT_EQ(textOf(docsPage), "first");
    router.go("/docs/second");
    EXPECT_EQ(view.visibleWidget(), docsPage); // one page instance, told its new state
    EXPECT_EQ(textOf(docsPage), "second");

    std::vector<int> indexes;
    QObject::connect(shell, &NavigationShell::currentIndexChanged, [&](int i) { indexes.push_back(i); });
    shell->goBranch(0);
    EXPECT_EQ(textOf(view.visibleWidget()), "home /");
    EXPECT_EQ(shell->branchContainer()->currentWidget(), view.branchHost(0));
    shell->goBranch(1);
    EXPECT_EQ(view.visibleWidget(), docsPage);
    EXPECT_THAT(indexes, ::testing::ElementsAre(0, 1));
    EXPECT_EQ(frames, 1);
}

TEST(RouterView, PoppedPagesGoAndTheErrorPageIsShown)
{
    int frames = 0;
    NavigationShell* shell = nullptr;
    Router router({ routesWithShellFrame(frames, shell), {}, 5, "/agent", {} });
    RouterView view(router, [](RouteState const& s) { return new QLabel("error: " + s.location.toString()); });
    EXPECT_EQ(Router::of(&view), &router);

    router.push("/agent/playbooks");
    QPointer<QWidget> playbooks = view.visibleWidget();
    router.pop();
    EXPECT_EQ(textOf(view.visibleWidget()), "agent /agent");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(playbooks.isNull());

    router.go("/nowhere");
    EXPECT_EQ(textOf(view.visibleWidget()), "error: /nowhere");
    router.go("/login");
    EXPECT_EQ(textOf(view.visibleWidget()), "login /login");
    router.goBranch(2);
    EXPECT_EQ(view.visibleWidget()->parentWidget(), view.branchHost(2));
}

// A session page that shows the draft a navigation carried with it.
class SessionPage : public QLabel, public RoutedPage {
public:
    explicit SessionPage(RouteState const& s, int& told)
        : m_told(told)
    {
        setRouteState(s);
    }
    void setRouteState(RouteState const& s) override
    {
        ++m_told;
        auto const* draft = std::any_cast<QString>(&s.extra);
        setText(s.pathParameter("sessionId") + ":" + (draft ? *draft : QStringLiteral("none")));
    }

private:
    int& m_told;
};

TEST(RouterView, AReusedPageIsGivenEveryNewNavigationsExtraAndNothingElse)
{
    int frames = 0;
    int told = 0;
    NavigationShell* shell = nullptr;
    auto nodes = routesWithShellFrame(frames, shell);
    auto& workspaces = std::get<ShellRoute>(nodes.back()).branches[3].routes[0];
    auto& sessionRoute = workspaces.routes[0].routes[0].routes[0];
    sessionRoute.builder = [&told](RouteState const& s) { return new SessionPage(s, told); };
    Router router({ std::move(nodes), {}, 5, "/", {} });
    RouterView view(router, {});

    router.go("/workspaces/w1/sessions/s1");
    auto* page = view.visibleWidget();
    EXPECT_EQ(textOf(page), "s1:none");
    // The same location again, now carrying a draft: the page shown is told.
    router.go("/workspaces/w1/sessions/s1", QStringLiteral("summarise the contract"));
    EXPECT_EQ(view.visibleWidget(), page);
    EXPECT_EQ(textOf(page), "s1:summarise the contract");
    router.go("/workspaces/w1/sessions/s1");
    EXPECT_EQ(textOf(page), "s1:none");

    // Changes elsewhere do not tell it its own state again.
    int const before = told;
    router.go("/docs/a");
    router.goBranch(3);
    EXPECT_EQ(view.visibleWidget(), page);
    EXPECT_EQ(told, before);
}

TEST(RouterView, WidgetsBesideTheRoutedContentFindTheRouterOfTheirWindow)
{
    int frames = 0;
    NavigationShell* shell = nullptr;
    Router router({ routesWithShellFrame(frames, shell), {}, 5, "/", {} });
    QWidget window;
    auto* root = new QWidget(&window);
    router.attachTo(root);
    // An overlay layer: a child of the window, not of the routed content.
    auto* overlayFrame = new QWidget(&window);
    auto* dialogContent = new QWidget(overlayFrame);
    EXPECT_EQ(Router::of(root), &router);
    EXPECT_EQ(Router::of(dialogContent), &router);
    QWidget elsewhere;
    EXPECT_EQ(Router::of(&elsewhere), nullptr);
    EXPECT_EQ(Router::of(nullptr), nullptr);
}

} // namespace
