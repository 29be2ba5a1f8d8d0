#pragma once

// Route declarations: nested routes with ":param" segments, names, per-route redirects,
// page builders and page keys, and a stateful shell whose branches each keep their own
// page stack.

#include "app/platform/router/location.h"

#include <QString>
#include <any>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QWidget;

namespace tessarin::router {

class NavigationShell;

using Parameters = std::vector<std::pair<QString, QString>>;

// What a redirect, a page builder and an observer learn about one navigation.
struct RouteState {
    Location location;
    QString name; // the route's name, empty when it has none
    QString fullPath; // the route's full pattern, like "/docs/:id"
    QString matchedLocation; // the part of the path this route matched, like "/docs/abc"
    Parameters pathParameters;
    std::any extra;
    std::optional<int> branch; // the shell branch, when the route lives in the shell
    QString error; // set for the error page

    // A path value, or the empty text when the route has no such parameter.
    QString pathParameter(QString const& key) const;
    std::optional<QString> queryParameter(QString const& key) const { return location.queryValue(key); }
};

// Answers a new location, or none to let the navigation proceed.
using Redirect = std::function<std::optional<QString>(RouteState const&)>;
using PageBuilder = std::function<QWidget*(RouteState const&)>;
using PageKey = std::function<QString(RouteState const&)>;

struct Route {
    QString path = {}; // absolute at the top level, relative below
    QString name = {};
    PageBuilder builder = {}; // none for a route that only redirects
    Redirect redirect = {};
    // Pages with equal keys are one page: navigating between them updates the page in
    // place. By default the key is the matched location.
    PageKey pageKey = {};
    std::vector<Route> routes = {};
};

struct ShellBranch {
    std::vector<Route> routes = {};
    // The branch's default location; by default the path of its first route.
    std::optional<QString> initialLocation = {};
};

struct ShellRoute {
    // Builds the frame around the branches; it places shell.branchContainer() in itself.
    std::function<QWidget*(NavigationShell& shell)> builder = {};
    std::vector<ShellBranch> branches = {};
};

using RouteNode = std::variant<Route, ShellRoute>;

} // namespace tessarin::router
