#include "app/core/shell/app_router.h"

#include "app/core/routing/location_rules.h"
#include "app/core/shell/onboarding_store.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin::shell {

VisitorTrackingRouterObserver::VisitorTrackingRouterObserver(QHash<QString, QString> screenByPattern)
    : m_screenByPattern(std::move(screenByPattern))
{
}

void VisitorTrackingRouterObserver::didPush(router::Page const& page, router::Page const*) { report(page); }
void VisitorTrackingRouterObserver::didReplace(router::Page const& page, router::Page const&) { report(page); }
void VisitorTrackingRouterObserver::didPop(router::Page const&, router::Page const* visible)
{
    if (visible)
        report(*visible);
}

void VisitorTrackingRouterObserver::report(router::Page const& page) const
{
    QString screenClass;
    switch (page.kind) {
    case router::Page::Kind::Shell:
        screenClass = QStringLiteral("ScaffoldAdaptiveUI");
        break;
    case router::Page::Kind::Error:
        screenClass = QStringLiteral("ErrorPage");
        break;
    case router::Page::Kind::Route:
        screenClass = m_screenByPattern.value(page.state.fullPath, QStringLiteral("Page"));
        break;
    }
    QString const name = page.state.name.isEmpty() ? QStringLiteral("unknown_route") : page.state.name;
    QStringList arguments;
    for (auto const& [key, value] : page.state.pathParameters)
        arguments << key + QStringLiteral(": ") + value;
    VisitorTrackingService::trackScreenView(
        screenClass, name, arguments.isEmpty() ? QStringLiteral("none") : arguments.join(QStringLiteral(", ")));
}

AppRouter makeAppRouter(state::ProviderContainer& container, std::shared_ptr<ShellEnvironment> const& environment)
{
    AppRoutes routes = appRoutes(environment);
    auto observer = std::make_shared<VisitorTrackingRouterObserver>(routes.screenByPattern);
    router::RouterConfig config;
    config.routes = std::move(routes.routes);
    QPointer<state::ProviderContainer> owner(&container);
    config.redirect = [owner](router::RouteState const& state) -> std::optional<QString> {
        bool const completed = owner && owner->read(onboardingStoreProvider).completed;
        return routing::appRedirect(completed, state.location.toString());
    };
    config.redirectLimit = 5;
    config.initialLocation = QStringLiteral("/");
    config.observers = { observer.get() };
    return { std::make_shared<router::Router>(std::move(config)), observer };
}

const state::Provider<std::shared_ptr<router::Router>> appRouterProvider(
    QStringLiteral("appRouterProvider"),
    [](state::Ref& ref) {
        AppRouter made = makeAppRouter(ref.container(), ref.read(shellEnvironmentProvider));
        // The observer lives as long as the router.
        auto observer = made.observer;
        auto routerPtr = std::shared_ptr<router::Router>(
            made.router.get(), [keep = made.router, observer](router::Router*) mutable {
                keep->removeObserver(observer.get());
                keep.reset();
            });
        return routerPtr;
    },
    state::Lifetime::KeepAlive);

QWidget* buildErrorPage(router::Router& router)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* text = new QLabel(QString::fromLatin1(kErrorPageText));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addSpacing(20);
    auto* back = new QPushButton(QStringLiteral("Go back"));
    back->setObjectName(QStringLiteral("goBack"));
    QPointer<router::Router> target(&router);
    QObject::connect(back, &QPushButton::clicked, page, [target] {
        if (target)
            target->go(QStringLiteral("/"));
    });
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

}
