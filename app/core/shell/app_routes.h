#pragma once
// The application's route table: every location, its screen and that screen's arguments.

#include "app/core/shell/screen_arguments.h"
#include "app/core/shell/shell_environment.h"
#include "app/platform/router/route.h"

#include <QHash>

#include <memory>
#include <vector>

namespace tessarin::shell {

// What every route under /workspaces/:workspaceId shows: the workspace page with one tab
// selected and the tab's content.
struct WorkspacePageArguments {
    QString workspaceId;
    WorkspaceTab tab = WorkspaceTab::sessions;
    QString contentScreen;
    bool showHeader = true;
    int maxContentWidth = 1120;
    std::optional<QString> sessionId;
    std::optional<QString> tableId;
    std::optional<WorkspaceDraft> draft;
};

struct AppRoutes {
    std::vector<router::RouteNode> routes;
    // The screen type of each route, by its full pattern ("/docs/:id" → "DocsTabsPage").
    QHash<QString, QString> screenByPattern;
};

// The application's route table: five pages outside the shell, then the shell with its
// five branches (home, documents, agent, workspaces, settings). Screens come from the
// environment's registry; the shell's frame is the adaptive scaffold.
AppRoutes appRoutes(std::shared_ptr<ShellEnvironment> const& environment);

// The texts of the pages shown instead of a document or regulation whose id is empty.
inline constexpr char kInvalidDocumentText[] = "Invalid document ID";
inline constexpr char kInvalidRegulationSlugText[] = "Invalid regulation slug";

}
