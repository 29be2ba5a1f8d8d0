#pragma once

// The pure part of routing: matching a location against the declared routes, building
// the location of a named route, and running the redirects. No widgets involved.

#include "app/platform/router/route.h"

#include <expected>
#include <memory>
#include <span>
#include <unordered_map>

namespace tessarin::router {

struct MatchedRoute {
    Route const* route = nullptr;
    QString fullPath;
    QString matchedLocation;
};

struct RouteMatch {
    Location location;
    std::vector<MatchedRoute> chain; // from the top-level route to the leaf
    Parameters pathParameters;
    std::optional<int> branch;

    Route const& leaf() const { return *chain.back().route; }
    RouteState stateFor(std::size_t index, std::any extra = {}) const;
};

struct Resolution {
    Location location; // after redirects
    std::optional<RouteMatch> match; // none on error
    QString error;
    int redirects = 0;
};

class RouteTable {
public:
    // Throws std::invalid_argument for a duplicate route name, a route without a path, or
    // a route with neither a builder, a redirect nor child routes.
    explicit RouteTable(std::vector<RouteNode> routes);

    std::optional<RouteMatch> match(Location const& location) const;

    // "/docs/" + the encoded id for ("docs-document", {{"id", ...}}); path values are
    // encoded as one segment each. Fails for an unknown name or a missing path value.
    std::expected<QString, QString> namedLocation(
        QString const& name, Parameters const& pathParameters = {}, QueryItems const& query = {}) const;

    int branchCount() const;
    QString branchInitialLocation(int branch) const;
    ShellRoute const* shell() const { return m_shell; }

    // Redirects: the top-level one, then each matched route's own from the top down; every
    // answer counts against `limit`, and one more than the limit is an error.
    Resolution resolve(Location const& location, Redirect const& topLevel, int limit, std::any const& extra = {}) const;

private:
    struct Named {
        QString pattern;
    };
    void index(std::span<Route const> routes, QString const& parent, std::optional<int> branch);

    std::vector<RouteNode> m_routes;
    ShellRoute const* m_shell = nullptr;
    std::unordered_map<QString, Named> m_names;
};

// "/a" + "b" → "/a/b"; "/" + "x" → "/x".
QString joinPaths(QString const& parent, QString const& child);

} // namespace tessarin::router
