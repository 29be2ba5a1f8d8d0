#include "app/platform/router/route_table.h"

#include <span>
#include <stdexcept>

namespace tessarin::router {

namespace {

    QStringList patternSegments(QString const& path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

    struct Matcher {
        QStringList const& decoded;
        QStringList const& raw;
        RouteMatch& out;

        bool matchRoutes(
            std::span<Route const> routes, qsizetype pos, QString const& parentPattern, QString const& parentMatched)
        {
            for (auto const& route : routes) {
                auto const pattern = patternSegments(route.path);
                if (pos + pattern.size() > decoded.size())
                    continue;
                Parameters params;
                QString matched = parentMatched;
                bool ok = true;
                for (qsizetype i = 0; i < pattern.size() && ok; ++i) {
                    auto const& p = pattern[i];
                    auto const& segment = decoded[pos + i];
                    if (p.startsWith(QLatin1Char(':')))
                        params.emplace_back(p.mid(1), segment);
                    else
                        ok = p == segment;
                    matched = joinPaths(matched, raw[pos + i]);
                }
                if (!ok)
                    continue;
                auto const next = pos + pattern.size();
                auto const fullPath = joinPaths(parentPattern, route.path);
                auto const chainSize = out.chain.size();
                auto const paramCount = out.pathParameters.size();
                out.chain.push_back({ &route, fullPath, matched.isEmpty() ? QStringLiteral("/") : matched });
                out.pathParameters.insert(out.pathParameters.end(), params.begin(), params.end());
                if (next == decoded.size() && (route.builder || route.redirect))
                    return true;
                if (matchRoutes(route.routes, next, fullPath, matched))
                    return true;
                out.chain.resize(chainSize);
                out.pathParameters.resize(paramCount);
            }
            return false;
        }
    };

} // namespace

QString joinPaths(QString const& parent, QString const& child)
{
    if (child.startsWith(QLatin1Char('/')))
        return child;
    if (parent.isEmpty() || parent == QLatin1String("/"))
        return QLatin1Char('/') + child;
    if (child.isEmpty())
        return parent;
    return parent + QLatin1Char('/') + child;
}

QString RouteState::pathParameter(QString const& key) const
{
    for (auto const& [k, v] : pathParameters)
        if (k == key)
            return v;
    return {};
}

RouteState RouteMatch::stateFor(std::size_t index, std::any extra) const
{
    RouteState state;
    state.location = location;
    state.name = chain[index].route->name;
    state.fullPath = chain[index].fullPath;
    state.matchedLocation = chain[index].matchedLocation;
    state.pathParameters = pathParameters;
    state.extra = std::move(extra);
    state.branch = branch;
    return state;
}

RouteTable::RouteTable(std::vector<RouteNode> routes)
    : m_routes(std::move(routes))
{
    int shells = 0;
    for (auto const& node : m_routes) {
        if (auto const* route = std::get_if<Route>(&node)) {
            index(std::span<Route const>(route, 1), QString(), std::nullopt);
        } else {
            auto const& shell = std::get<ShellRoute>(node);
            if (++shells > 1)
                throw std::invalid_argument("Only one stateful shell route is supported");
            m_shell = &shell;
            for (std::size_t b = 0; b < shell.branches.size(); ++b) {
                if (shell.branches[b].routes.empty())
                    throw std::invalid_argument("A shell branch needs at least one route");
                index(shell.branches[b].routes, QString(), static_cast<int>(b));
            }
        }
    }
}

void RouteTable::index(std::span<Route const> routes, QString const& parent, std::optional<int> branch)
{
    for (auto const& route : routes) {
        if (route.path.isEmpty())
            throw std::invalid_argument("Route without a path under " + parent.toStdString());
        if (!route.builder && !route.redirect && route.routes.empty())
            throw std::invalid_argument("Route " + route.path.toStdString() + " has no page, redirect or child");
        auto const full = joinPaths(parent, route.path);
        if (!route.name.isEmpty() && !m_names.emplace(route.name, Named { full }).second)
            throw std::invalid_argument("Duplicate route name " + route.name.toStdString());
        index(route.routes, full, branch);
    }
}

std::optional<RouteMatch> RouteTable::match(Location const& location) const
{
    QStringList raw = location.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList decoded = location.segments();
    RouteMatch out;
    out.location = location;
    Matcher matcher { decoded, raw, out };
    for (auto const& node : m_routes) {
        if (auto const* route = std::get_if<Route>(&node)) {
            if (matcher.matchRoutes(std::span<Route const>(route, 1), 0, QString(), QString()))
                return out;
        } else {
            auto const& shell = std::get<ShellRoute>(node);
            for (std::size_t b = 0; b < shell.branches.size(); ++b) {
                if (matcher.matchRoutes(shell.branches[b].routes, 0, QString(), QString())) {
                    out.branch = static_cast<int>(b);
                    return out;
                }
            }
        }
    }
    return std::nullopt;
}

std::expected<QString, QString> RouteTable::namedLocation(
    QString const& name, Parameters const& pathParameters, QueryItems const& query) const
{
    auto found = m_names.find(name);
    if (found == m_names.end())
        return std::unexpected(QStringLiteral("Unknown route name: ") + name);
    QString path;
    for (auto const& segment : patternSegments(found->second.pattern)) {
        QString value = segment;
        if (segment.startsWith(QLatin1Char(':'))) {
            auto const key = segment.mid(1);
            auto it = std::ranges::find_if(pathParameters, [&](auto const& p) { return p.first == key; });
            if (it == pathParameters.end())
                return std::unexpected(QStringLiteral("Missing path parameter \"%1\" for route \"%2\"").arg(key, name));
            if (it->second.isEmpty())
                return std::unexpected(QStringLiteral("Empty path parameter \"%1\" for route \"%2\"").arg(key, name));
            value = Location::encodeSegment(it->second);
        }
        path += QLatin1Char('/') + value;
    }
    return Location(path, query).toString();
}

int RouteTable::branchCount() const { return m_shell ? static_cast<int>(m_shell->branches.size()) : 0; }

QString RouteTable::branchInitialLocation(int branch) const
{
    if (!m_shell || branch < 0 || branch >= branchCount())
        return QStringLiteral("/");
    auto const& b = m_shell->branches[static_cast<std::size_t>(branch)];
    if (b.initialLocation)
        return *b.initialLocation;
    return joinPaths(QString(), b.routes.front().path);
}

Resolution RouteTable::resolve(Location const& start, Redirect const& topLevel, int limit, std::any const& extra) const
{
    Resolution result;
    result.location = start;
    QStringList history { start.toString() };

    // Runs one redirect; a redirect that fails ends the navigation on the error page.
    auto ask = [&](Redirect const& redirect, RouteState const& state) -> std::optional<QString> {
        try {
            return redirect(state);
        } catch (std::exception const& e) {
            result.error = QStringLiteral("Redirect failed: ") + QString::fromUtf8(e.what());
        } catch (...) {
            result.error = QStringLiteral("Redirect failed");
        }
        return std::nullopt;
    };
    // Answers true when the navigation goes on from a new location.
    auto follow = [&](std::optional<QString> const& answer) -> bool {
        if (!answer)
            return !result.error.isEmpty();
        auto target = Location::parse(*answer);
        if (!target) {
            result.error = QStringLiteral("Invalid redirect location: ") + *answer;
            return true;
        }
        if (*target == result.location)
            return false;
        history.append(target->toString());
        if (++result.redirects > limit) {
            result.error = QStringLiteral("Too many redirects: ") + history.join(QStringLiteral(" => "));
            return true;
        }
        result.location = *target;
        return true;
    };

    while (true) {
        RouteState top;
        top.location = result.location;
        top.extra = extra;
        if (topLevel && follow(ask(topLevel, top))) {
            if (!result.error.isEmpty())
                return result;
            continue;
        }
        auto match = this->match(result.location);
        if (!match) {
            result.error = QStringLiteral("No route for location: ") + result.location.toString();
            return result;
        }
        bool redirected = false;
        for (std::size_t i = 0; i < match->chain.size() && !redirected; ++i) {
            auto const& route = *match->chain[i].route;
            if (route.redirect && follow(ask(route.redirect, match->stateFor(i, extra))))
                redirected = true;
        }
        if (!result.error.isEmpty())
            return result;
        if (!redirected) {
            result.match = std::move(match);
            return result;
        }
    }
}

} // namespace tessarin::router
