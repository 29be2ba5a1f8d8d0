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

} // namespace
