#pragma once

// The widgets over the router: one QStackedWidget for the root pages and, inside the
// shell's frame, one QStackedWidget per shell branch, created when the branch is first
// visited. Page widgets live as long as their page is in a stack, so a branch shows its
// pages as they were left; a page reused under an equal key is told its new state.

#include "app/platform/router/router.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>
#include <map>
#include <unordered_map>

namespace tessarin::router {

// Implemented by page widgets that can show another state of their route in place.
class RoutedPage {
public:
    virtual ~RoutedPage() = default;
    virtual void setRouteState(RouteState const& state) = 0;
};

// What the shell's frame (the scaffold) uses: the current branch, branch switching and
// the widget that shows the branches.
class NavigationShell : public QObject {
    Q_OBJECT
public:
    NavigationShell(Router& router, QObject* parent);

    int currentIndex() const { return m_router.currentBranch(); }
    void goBranch(int index, Router::InitialLocation initial = Router::InitialLocation::No)
    {
        m_router.goBranch(index, initial);
    }
    Router& router() const { return m_router; }
    QStackedWidget* branchContainer() const { return m_container; }

signals:
    void currentIndexChanged(int index);

private:
    friend class RouterView;
    Router& m_router;
    QPointer<QStackedWidget> m_container;
    int m_lastIndex = -1;
};

class RouterView : public QWidget {
    Q_OBJECT
public:
    // `errorBuilder` makes the error page from a state whose `error` is set.
    RouterView(Router& router, PageBuilder errorBuilder, QWidget* parent = nullptr);
    ~RouterView() override;

    QWidget* visibleWidget() const;
    QWidget* widgetFor(quint64 pageId) const;
    NavigationShell* shell() const { return m_shell; }
    QWidget* shellFrame() const { return m_shellFrame; }
    // None until the branch has been visited.
    QStackedWidget* branchHost(int index) const;

private:
    void sync();
    QWidget* widgetForPage(Page const& page, QStackedWidget* host);
    void ensureShell();

    Router& m_router;
    PageBuilder m_errorBuilder;
    QStackedWidget* m_root = nullptr;
    NavigationShell* m_shell = nullptr;
    QPointer<QWidget> m_shellFrame;
    std::map<int, QPointer<QStackedWidget>> m_branchHosts;
    struct Built {
        QPointer<QWidget> widget;
        quint64 shownNavigation = 0;
    };
    std::unordered_map<quint64, Built> m_widgets;
};

} // namespace tessarin::router
