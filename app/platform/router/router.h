#pragma once

// The router's navigation state, without widgets: the root page stack, one page stack per
// shell branch (built when the branch is first visited and kept while other branches are
// shown), go / push / replace / pop, named routes, redirects and observers. RouterView
// shows it with widgets.

#include "app/platform/router/route_table.h"

#include <QObject>
#include <QPointer>

namespace tessarin::router {

struct Page {
    quint64 id = 0; // stays the same while the page is reused under an equal key
    QString key;
    RouteState state;
    Route const* route = nullptr; // none for the shell and the error page
    enum class Kind { Route, Shell, Error } kind = Kind::Route;
    // The navigation that last gave this page its state: a page reused under an equal key is
    // given the state of every new navigation, even one to the same location (its extra may
    // differ).
    quint64 navigation = 0;
};

class RouterObserver {
public:
    virtual ~RouterObserver() = default;
    virtual void didPush(Page const& page, Page const* previous) { (void)page, (void)previous; }
    virtual void didReplace(Page const& page, Page const& old) { (void)page, (void)old; }
    // `visible` is the page shown after the pop.
    virtual void didPop(Page const& page, Page const* visible) { (void)page, (void)visible; }
    virtual void didRemove(Page const& page) { (void)page; }
};

struct RouterConfig {
    std::vector<RouteNode> routes = {};
    Redirect redirect = {}; // the top-level redirect, run before every navigation
    int redirectLimit = 5;
    QString initialLocation = QStringLiteral("/");
    std::vector<RouterObserver*> observers = {};
};

class Router : public QObject {
    Q_OBJECT
public:
    // Throws std::invalid_argument for an inconsistent route table.
    explicit Router(RouterConfig config, QObject* parent = nullptr);
    ~Router() override;

    // The router attached to the object or its nearest ancestor; failing that, one attached
    // anywhere under the object's top-most ancestor (its window), as overlays need.
    static Router* of(QObject const* object);
    void attachTo(QObject* root);

    void go(QString const& location, std::any extra = {});
    void push(QString const& location, std::any extra = {});
    void replace(QString const& location, std::any extra = {});
    // Fails (std::invalid_argument) for an unknown name or a missing path value.
    void goNamed(
        QString const& name, Parameters const& pathParameters = {}, QueryItems const& query = {}, std::any extra = {});
    void pushNamed(
        QString const& name, Parameters const& pathParameters = {}, QueryItems const& query = {}, std::any extra = {});
    QString namedLocation(
        QString const& name, Parameters const& pathParameters = {}, QueryItems const& query = {}) const;

    bool canPop() const;
    bool pop();

    // Shows a branch as it was left; with InitialLocation::Yes, or when the branch was never
    // visited, goes to the branch's default location instead.
    enum class InitialLocation { No, Yes };
    void goBranch(int index, InitialLocation initial = InitialLocation::No);

    // The visible page's location and state.
    Location location() const;
    RouteState const& state() const;
    Page const& visiblePage() const;
    int currentBranch() const { return m_currentBranch; }
    int branchCount() const { return m_table.branchCount(); }
    bool shellVisible() const;

    std::vector<Page> const& rootStack() const { return m_root; }
    // Empty for a branch that was never visited.
    std::vector<Page> const& branchStack(int index) const;
    RouteTable const& table() const { return m_table; }

    void addObserver(RouterObserver* observer);
    void removeObserver(RouterObserver* observer);

signals:
    // After every change of the visible location or of any page stack.
    void changed();

private:
    enum class Mode { Go, Push, Replace };
    void navigate(QString const& location, std::any extra, Mode mode);
    std::vector<Page> pagesFor(RouteMatch const& match, std::any const& extra);
    Page errorPage(Location const& location, QString const& error);
    Page shellPage();
    void setStack(std::vector<Page>& stack, std::vector<Page> next);
    void pushOnto(std::vector<Page>& stack, Page page);
    void replaceTop(std::vector<Page>& stack, Page page);
    void ensureShellAtBottom();
    std::vector<Page>& visibleStack();
    std::vector<Page> const& visibleStack() const;

    RouterConfig m_config;
    RouteTable m_table;
    std::vector<Page> m_root;
    std::vector<std::vector<Page>> m_branches;
    int m_currentBranch = 0;
    quint64 m_nextPageId = 1;
    quint64 m_navigation = 0;
    std::vector<RouterObserver*> m_observers;
};

} // namespace tessarin::router
