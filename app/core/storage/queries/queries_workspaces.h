#pragma once

// Synchronous workspace, review-table index and chat working-folder queries.

#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/tables/tables_agent.h"
#include "app/core/storage/tables/tables_workspaces.h"

namespace tessarin::storage::queries {

DbResult<std::optional<Workspace>> workspaceById(Connection& db, QString const& id);
DbResult<std::optional<Workspace>> workspaceByPath(Connection& db, QString const& ownerKey, QString const& path);
DbResult<std::vector<Workspace>> allWorkspaces(Connection& db);
DbResult<void> upsertWorkspaceRow(Connection& db, Companion<Workspace> const& row);
DbResult<int> archiveWorkspace(
    Connection& db, QString const& id, std::optional<QDateTime> archivedAt, QDateTime const& now);
DbResult<int> updateWorkspacePath(Connection& db, QString const& id, QString const& path, QDateTime const& now);
DbResult<void> deleteWorkspaceRow(Connection& db, QString const& id);

DbResult<std::vector<WorkspaceTableIndexEntry>> workspaceTableIndexFor(Connection& db, QString const& workspaceId);
DbResult<void> upsertWorkspaceTableIndex(Connection& db, Companion<WorkspaceTableIndexEntry> const& row);
DbResult<void> deleteWorkspaceTableIndex(Connection& db, QString const& tableId);

// "global::<user id>", or "global::local" without a user.
QString workspaceKey(UserId const& userId);
DbResult<std::optional<AgentWorkspace>> workspaceFor(Connection& db, UserId const& userId);
DbResult<void> upsertWorkspace(Connection& db, UserId const& userId, QString const& path, QDateTime const& now);
DbResult<void> deleteWorkspace(Connection& db, UserId const& userId);

} // namespace tessarin::storage::queries
