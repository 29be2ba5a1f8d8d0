#pragma once

// The App's router.
//
// Offers:
//   Location: path + ordered query + fragment, per-segment percent-decoding
//   Route, ShellRoute, ShellBranch: nested routes with ":param", names, redirects, page
//     builders and page keys, one stateful shell with branches
//   RouteTable: matching, named locations, redirect resolution (pure, no widgets)
//   Router: go / push / replace / pop / goNamed / goBranch, redirect limit, observers,
//     per-branch page stacks, the error page
//   RouterView, NavigationShell, RoutedPage: the widgets over it

#include "app/platform/router/location.h"
#include "app/platform/router/route.h"
#include "app/platform/router/route_table.h"
#include "app/platform/router/router.h"
#include "app/platform/router/router_view.h"
