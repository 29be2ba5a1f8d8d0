#pragma once

// A route table shaped like the application's: two top-level pages, then a shell with
// home, documents, agent and workspace branches.

#include "app/platform/router/routing.h"

#include <QLabel>

namespace sample {

using namespace tessarin::router;

inline PageBuilder label(QString const& name)
{
    return [name](RouteState const& s) { return new QLabel(name + QLatin1Char(' ') + s.location.toString()); };
}

// Redirects the route's own location (trailing slash ignored) to a child.
inline Redirect exactlyTo(QString const& prefix, QString const& param, QString const& child)
{
    return [=](RouteState const& s) -> std::optional<QString> {
        QString own = prefix + s.pathParameter(param);
        QString path = s.location.path();
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (path == own)
            return own + child;
        return std::nullopt;
    };
}

inline std::vector<RouteNode> routes()
{
    Route home { "/", "", label("home"), {}, {},
        {
            Route { "search-results", "search-results", label("search"), {}, {}, {} },
            Route { "topic/:topicId", "topic-detail", {}, exactlyTo("/topic/", "topicId", "/regulations"), {},
                {
                    Route { "regulations", "collection-regulations", label("topic-regs"), {}, {}, {} },
                    Route { "notes", "collection-notes", label("topic-notes"), {}, {}, {} },
                } },
        } };
    Route docs { "/docs", "docs", label("docs"), {}, {},
        {
            Route { "regulation/:slug", "docs-regulation", label("regulation-pdf"), {},
                [](RouteState const& s) { return QStringLiteral("read-regulation-slug-") + s.pathParameter("slug"); },
                {} },
            Route { "notes", "docs-notes", label("notes-landing"), {}, {}, {} },
            Route { ":id", "docs-document", label("document"), {},
                [](RouteState const&) { return QStringLiteral("global-docs"); }, {} },
        } };
    Route agent { "/agent", "agent", label("agent"), {}, {},
        {
            Route { "playbooks", "agent-playbooks", label("playbooks"), {}, {},
                {
                    Route { "new", "agent-playbook-new", label("playbook-new"), {}, {}, {} },
                    Route { ":playbookId/edit", "agent-playbook-edit", label("playbook-edit"), {}, {}, {} },
                } },
        } };
    Route workspaces { "/workspaces", "workspaces", label("workspaces"), {}, {},
        {
            Route { ":workspaceId", "", {}, exactlyTo("/workspaces/", "workspaceId", "/sessions"), {},
                {
                    Route { "sessions", "workspace-sessions", label("sessions"), {}, {},
                        { Route { ":sessionId", "workspace-session", label("session"), {}, {}, {} } } },
                } },
        } };

    ShellRoute shell;
    shell.branches = {
        ShellBranch { .routes = { home } },
        ShellBranch { .routes = { docs } },
        ShellBranch { .routes = { agent } },
        ShellBranch { .routes = { workspaces } },
    };

    return {
        Route { "/login", "login", label("login"), {}, {}, {} },
        Route { "/onboarding", "onboarding", label("onboarding"), {}, {}, {} },
        shell,
    };
}

} // namespace sample
