#include "app/platform/router/router.h"

#include <QVariant>
#include <algorithm>
#include <stdexcept>

namespace tessarin::router {

namespace {
    char const* const routerProperty = "_tessarin_router";
    std::vector<Page> const noPages;
} // namespace

Router::Router(RouterConfig config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_table(std::move(m_config.routes))
    , m_branches(static_cast<std::size_t>(m_table.branchCount()))
    , m_observers(m_config.observers)
{
    go(m_config.initialLocation);
}

Router::~Router() = default;

Router* Router::of(QObject const* object)
{
    auto attached = [](QObject const* o) -> Router* {
        auto value = o->property(routerProperty);
        return value.isValid() ? qobject_cast<Router*>(value.value<QObject*>()) : nullptr;
    };
    QObject const* top = nullptr;
    for (; object; object = object->parent()) {
        if (auto* r = attached(object))
            return r;
        top = object;
    }
    // Dialogs and sheets hang off the window beside the routed content rather than under
    // it; they reach the router attached elsewhere in their window.
    if (top)
        for (QObject const* child : top->findChildren<QObject*>())
            if (auto* r = attached(child))
                return r;
    return nullptr;
}

void Router::attachTo(QObject* root)
{
    root->setProperty(routerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

void Router::go(QString const& location, std::any extra) { navigate(location, std::move(extra), Mode::Go); }

void Router::push(QString const& location, std::any extra) { navigate(location, std::move(extra), Mode::Push); }

void Router::replace(QString const& location, std::any extra) { navigate(location, std::move(extra), Mode::Replace); }

QString Router::namedLocation(QString const& name, Parameters const& pathParameters, QueryItems const& query) const
{
    auto location = m_table.namedLocation(name, pathParameters, query);
    if (!location)
        throw std::invalid_argument(location.error().toStdString());
    return *location;
}

void Router::goNamed(QString const& name, Parameters const& pathParameters, QueryItems const& query, std::any extra)
{
    go(namedLocation(name, pathParameters, query), std::move(extra));
}

void Router::pushNamed(QString const& name, Parameters const& pathParameters, QueryItems const& query, std::any extra)
{
    push(namedLocation(name, pathParameters, query), std::move(extra));
}

void Router::navigate(QString const& text, std::any extra, Mode mode)
{
    ++m_navigation;
    Resolution resolution;
    if (auto parsed = Location::parse(text)) {
        resolution = m_table.resolve(*parsed, m_config.redirect, m_config.redirectLimit, extra);
    } else {
        resolution.location = Location(QStringLiteral("/"));
        resolution.error = QStringLiteral("Invalid location: ") + text;
    }

    if (!resolution.match) {
        auto page = errorPage(resolution.location, resolution.error);
        if (mode == Mode::Go)
            setStack(m_root, { std::move(page) });
        else if (mode == Mode::Push)
            pushOnto(m_root, std::move(page));
        else
            replaceTop(m_root, std::move(page));
        emit changed();
        return;
    }

    auto const& match = *resolution.match;
    auto pages = pagesFor(match, extra);
    if (match.branch) {
        int const branch = *match.branch;
        auto& stack = m_branches[static_cast<std::size_t>(branch)];
        m_currentBranch = branch;
        ensureShellAtBottom();
        if (mode == Mode::Go || stack.empty())
            setStack(stack, std::move(pages));
        else if (mode == Mode::Push)
            pushOnto(stack, std::move(pages.back()));
        else
            replaceTop(stack, std::move(pages.back()));
    } else if (mode == Mode::Go) {
        setStack(m_root, std::move(pages));
    } else if (mode == Mode::Push) {
        pushOnto(m_root, std::move(pages.back()));
    } else {
        replaceTop(m_root, std::move(pages.back()));
    }
    emit changed();
}

std::vector<Page> Router::pagesFor(RouteMatch const& match, std::any const& extra)
{
    std::vector<Page> pages;
    for (std::size_t i = 0; i < match.chain.size(); ++i) {
        auto const* route = match.chain[i].route;
        if (!route->builder)
            continue;
        Page page;
        page.state = match.stateFor(i, extra);
        page.route = route;
        page.key = route->pageKey ? route->pageKey(page.state) : page.state.matchedLocation;
        page.navigation = m_navigation;
        pages.push_back(std::move(page));
    }
    return pages;
}

Page Router::errorPage(Location const& location, QString const& error)
{
    Page page;
    page.kind = Page::Kind::Error;
    page.key = QStringLiteral("error:") + location.toString();
    page.state.location = location;
    page.state.error = error;
    page.navigation = m_navigation;
    return page;
}

Page Router::shellPage()
{
    Page page;
    page.kind = Page::Kind::Shell;
    page.key = QStringLiteral("shell");
    return page;
}

void Router::ensureShellAtBottom()
{
    if (m_root.size() == 1 && m_root.front().kind == Page::Kind::Shell)
        return;
    setStack(m_root, { shellPage() });
}

void Router::setStack(std::vector<Page>& stack, std::vector<Page> next)
{
    // Pages keep their identity while the keys agree from the bottom up.
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (i < stack.size() && stack[i].key == next[i].key)
            next[i].id = stack[i].id;
        else
            break;
    }
    for (auto& page : next)
        if (page.id == 0)
            page.id = m_nextPageId++;

    auto old = std::move(stack);
    stack = std::move(next);
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        bool const kept = std::ranges::any_of(stack, [&](Page const& p) { return p.id == it->id; });
        if (!kept)
            for (auto* o : m_observers)
                o->didRemove(*it);
    }
    for (std::size_t i = 0; i < stack.size(); ++i) {
        bool const existed = std::ranges::any_of(old, [&](Page const& p) { return p.id == stack[i].id; });
        if (!existed)
            for (auto* o : m_observers)
                o->didPush(stack[i], i > 0 ? &stack[i - 1] : nullptr);
    }
}

void Router::pushOnto(std::vector<Page>& stack, Page page)
{
    if (!stack.empty() && stack.back().key == page.key) {
        // One page per key: pushing the page that is already on top updates it in place.
        page.id = stack.back().id;
        stack.back() = std::move(page);
        return;
    }
    page.id = m_nextPageId++;
    stack.push_back(std::move(page));
    for (auto* o : m_observers)
        o->didPush(stack.back(), stack.size() > 1 ? &stack[stack.size() - 2] : nullptr);
}

void Router::replaceTop(std::vector<Page>& stack, Page page)
{
    if (stack.empty()) {
        pushOnto(stack, std::move(page));
        return;
    }
    Page old = stack.back();
    page.id = old.key == page.key ? old.id : m_nextPageId++;
    stack.back() = std::move(page);
    for (auto* o : m_observers)
        o->didReplace(stack.back(), old);
}

bool Router::shellVisible() const { return !m_root.empty() && m_root.back().kind == Page::Kind::Shell; }

std::vector<Page>& Router::visibleStack()
{
    return shellVisible() ? m_branches[static_cast<std::size_t>(m_currentBranch)] : m_root;
}

std::vector<Page> const& Router::visibleStack() const
{
    return shellVisible() ? m_branches[static_cast<std::size_t>(m_currentBranch)] : m_root;
}

bool Router::canPop() const { return m_root.size() > 1 || (shellVisible() && visibleStack().size() > 1); }

bool Router::pop()
{
    std::vector<Page>* stack = nullptr;
    if (m_root.size() > 1)
        stack = &m_root;
    else if (shellVisible() && visibleStack().size() > 1)
        stack = &visibleStack();
    if (!stack)
        return false;
    Page popped = std::move(stack->back());
    stack->pop_back();
    Page const* visible = &visiblePage();
    for (auto* o : m_observers)
        o->didPop(popped, visible);
    emit changed();
    return true;
}

void Router::goBranch(int index, InitialLocation initial)
{
    if (index < 0 || index >= branchCount())
        return;
    if (initial == InitialLocation::Yes || m_branches[static_cast<std::size_t>(index)].empty()) {
        go(m_table.branchInitialLocation(index));
        return;
    }
    m_currentBranch = index;
    ensureShellAtBottom();
    emit changed();
}

Page const& Router::visiblePage() const
{
    auto const& stack = visibleStack();
    return stack.empty() ? m_root.back() : stack.back();
}

Location Router::location() const { return visiblePage().state.location; }

RouteState const& Router::state() const { return visiblePage().state; }

std::vector<Page> const& Router::branchStack(int index) const
{
    if (index < 0 || index >= branchCount())
        return noPages;
    return m_branches[static_cast<std::size_t>(index)];
}

void Router::addObserver(RouterObserver* observer)
{
    if (std::ranges::find(m_observers, observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Router::removeObserver(RouterObserver* observer) { std::erase(m_observers, observer); }

} // namespace tessarin::router
