#include "app/core/shell/root_view.h"

#include "app/core/open_with/open_with_gate.h"
#include "app/core/shell/app_router.h"
#include "app/core/shell/shell_environment.h"
#include "app/core/shell/shell_providers.h"
#include "app/core/shell/theme_mode.h"
#include "app/core/shortcuts/arrow_focus_traversal.h"
#include "app/platform/router/router_view.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace tessarin::shell {

namespace {
    Q_LOGGING_CATEGORY(lcShell, "tessarin.shell")
}

QString TessarinRootView::applicationTitle()
{
    return QStringLiteral("Tessarin | Regulations and documents, with an agent at hand");
}

TessarinRootView::TessarinRootView(
    state::ProviderContainer& container, open_with::OpenWithService* service, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("Tessarin"));
    m_router = container.read(appRouterProvider);
    m_router->attachTo(this);
    std::shared_ptr<ShellEnvironment> const environment = container.read(shellEnvironmentProvider);

    router::Router* routerPtr = m_router.get();
    m_routerView = new router::RouterView(
        *m_router, [routerPtr](router::RouteState const&) { return buildErrorPage(*routerPtr); });
    m_traversal = new shortcuts::ArrowFocusTraversal(m_routerView);

    QPointer<TessarinRootView> self(this);
    open_with::OpenWithGate::Hooks hooks;
    hooks.documents = [environment] { return environment->documents.get(); };
    hooks.navigate = [self](QString const& location) {
        if (self)
            self->m_router->go(location);
    };
    hooks.showError = [self, environment](QString const& text) {
        if (self && environment->messages)
            environment->messages->show(self, MessageKind::error, text);
    };
    m_gate = new open_with::OpenWithGate(service, m_traversal, std::move(hooks));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_gate);

    auto logLocation = [self, last = std::make_shared<QString>()] {
        if (!self)
            return;
        QString const location = self->m_router->location().toString();
        if (location != *last)
            qCInfo(lcShell).noquote() << "Location:" << location;
        *last = location;
    };
    connect(m_router.get(), &router::Router::changed, this, logLocation);
    logLocation();

    // The theme follows its provider; the router and every page stay as they are.
    auto* consumer = new state::Consumer(this, container);
    consumer->watch(themeModeToggleProvider, [self](ThemeMode mode) {
        if (self)
            applyThemeMode(self->window(), mode);
    });

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &TessarinRootView::applicationStateChanged);
}

TessarinRootView::~TessarinRootView() = default;

void TessarinRootView::applicationStateChanged(Qt::ApplicationState state)
{
    m_container.notifier(appFocusedProvider).set(state == Qt::ApplicationActive);
}

}
