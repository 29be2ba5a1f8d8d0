#include "app/platform/router/router_view.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <unordered_set>

namespace tessarin::router {

NavigationShell::NavigationShell(Router& router, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_container(new QStackedWidget)
{
}

RouterView::RouterView(Router& router, PageBuilder errorBuilder, QWidget* parent)
    : QWidget(parent)
    , m_router(router)
    , m_errorBuilder(std::move(errorBuilder))
    , m_root(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
    m_router.attachTo(this);
    connect(&m_router, &Router::changed, this, &RouterView::sync);
    sync();
}

RouterView::~RouterView() = default;

QWidget* RouterView::visibleWidget() const
{
    auto const& page = m_router.visiblePage();
    return widgetFor(page.id);
}

QWidget* RouterView::widgetFor(quint64 pageId) const
{
    auto found = m_widgets.find(pageId);
    return found == m_widgets.end() ? nullptr : found->second.widget.data();
}

QStackedWidget* RouterView::branchHost(int index) const
{
    auto found = m_branchHosts.find(index);
    return found == m_branchHosts.end() ? nullptr : found->second.data();
}

void RouterView::ensureShell()
{
    if (m_shellFrame)
        return;
    auto const* shellRoute = m_router.table().shell();
    if (!shellRoute)
        return;
    m_shell = new NavigationShell(m_router, this);
    QWidget* frame = shellRoute->builder ? shellRoute->builder(*m_shell) : nullptr;
    if (!frame) {
        frame = new QWidget;
        (new QVBoxLayout(frame))->addWidget(m_shell->branchContainer());
    }
    // A frame that did not place the branch container still owns it.
    if (!m_shell->branchContainer()->parent())
        m_shell->branchContainer()->setParent(frame);
    m_shellFrame = frame;
    m_root->addWidget(frame);
}

QWidget* RouterView::widgetForPage(Page const& page, QStackedWidget* host)
{
    auto found = m_widgets.find(page.id);
    if (found != m_widgets.end() && found->second.widget) {
        // A page reused under an equal key shows its new state in place.
        if (found->second.shownNavigation != page.navigation) {
            found->second.shownNavigation = page.navigation;
            if (auto* routed = dynamic_cast<RoutedPage*>(found->second.widget.data()))
                routed->setRouteState(page.state);
        }
        return found->second.widget;
    }
    QWidget* widget = nullptr;
    if (page.kind == Page::Kind::Error)
        widget = m_errorBuilder ? m_errorBuilder(page.state) : new QLabel(page.state.error);
    else if (page.route && page.route->builder)
        widget = page.route->builder(page.state);
    if (!widget)
        widget = new QWidget;
    host->addWidget(widget);
    m_widgets[page.id] = Built { widget, page.navigation };
    return widget;
}

void RouterView::sync()
{
    std::unordered_set<quint64> alive;

    QWidget* rootTop = nullptr;
    for (auto const& page : m_router.rootStack()) {
        if (page.kind == Page::Kind::Shell) {
            ensureShell();
            rootTop = m_shellFrame;
            continue;
        }
        rootTop = widgetForPage(page, m_root);
        alive.insert(page.id);
    }

    for (int b = 0; b < m_router.branchCount(); ++b) {
        auto const& stack = m_router.branchStack(b);
        if (stack.empty())
            continue;
        ensureShell();
        auto& host = m_branchHosts[b];
        if (!host) {
            host = new QStackedWidget;
            m_shell->branchContainer()->addWidget(host);
        }
        QWidget* top = nullptr;
        for (auto const& page : stack) {
            top = widgetForPage(page, host);
            alive.insert(page.id);
        }
        host->setCurrentWidget(top);
    }

    // Pages that left every stack go; later, since one of them may be running this change.
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        if (alive.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second.widget) {
            it->second.widget->hide();
            it->second.widget->deleteLater();
        }
        it = m_widgets.erase(it);
    }

    if (rootTop)
        m_root->setCurrentWidget(rootTop);
    if (m_shell) {
        if (auto* host = branchHost(m_router.currentBranch()))
            m_shell->branchContainer()->setCurrentWidget(host);
        if (m_shell->m_lastIndex != m_router.currentBranch()) {
            m_shell->m_lastIndex = m_router.currentBranch();
            emit m_shell->currentIndexChanged(m_shell->m_lastIndex);
        }
    }
}

} // namespace tessarin::router
