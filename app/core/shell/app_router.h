#pragma once
// The application's router, made once per container, the observer that reports screen
// views, and the error page of an unknown location.

#include "app/core/shell/app_routes.h"
#include "app/platform/router/router.h"
#include "app/platform/state/state.h"
#include "app/shared/regulation_open/tracking.h"

#include <functional>
#include <memory>

namespace tessarin::shell {

// Screen views go to the analytics hooks, which have no back end.
using regulation_open::VisitorTrackingService;

// Reports the page that becomes visible after a push, a replace or a pop.
class VisitorTrackingRouterObserver : public router::RouterObserver {
public:
    explicit VisitorTrackingRouterObserver(QHash<QString, QString> screenByPattern);
    void didPush(router::Page const& page, router::Page const* previous) override;
    void didReplace(router::Page const& page, router::Page const& old) override;
    void didPop(router::Page const& page, router::Page const* visible) override;

private:
    void report(router::Page const& page) const;
    QHash<QString, QString> m_screenByPattern;
};

// The router with its observer. The redirect reads the onboarding flag from the container
// at every navigation (without watching it).
struct AppRouter {
    std::shared_ptr<router::Router> router;
    std::shared_ptr<VisitorTrackingRouterObserver> observer;
};
AppRouter makeAppRouter(state::ProviderContainer& container, std::shared_ptr<ShellEnvironment> const& environment);

// The one router, made on first read and kept for the life of the container.
extern const state::Provider<std::shared_ptr<router::Router>> appRouterProvider;

// The page shown for a location that matches no route: a sentence and "Go back" to "/".
QWidget* buildErrorPage(router::Router& router);
inline constexpr char kErrorPageText[] = "The page you are looking for does not exist";

}
