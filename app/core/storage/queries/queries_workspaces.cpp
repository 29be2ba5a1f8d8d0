#include "app/core/storage/queries/queries_workspaces.h"
#include "app/platform/errors/try.h"

namespace tessarin::storage::queries {

namespace {
    QString const globalScope = QStringLiteral("global");
}

DbResult<std::optional<Workspace>> workspaceById(Connection& db, QString const& id)
{
    return selectOne<Workspace>(db, QStringLiteral("WHERE id = ?"), { id });
}

DbResult<std::optional<Workspace>> workspaceByPath(Connection& db, QString const& ownerKey, QString const& path)
{
    auto rows = TRY(selectRows<Workspace>(db, QStringLiteral("WHERE owner_key = ? AND path = ?"), { ownerKey, path }));
    if (rows.size() > 1)
        return storageFailure(
            StorageErrorKind::InvalidData, QStringLiteral("More than one workspace has this owner and path"));
    if (rows.empty())
        return std::optional<Workspace> {};
    return std::optional<Workspace> { rows.front() };
}

DbResult<std::vector<Workspace>> allWorkspaces(Connection& db)
{
    // Rows never opened have no last_opened_at; they come after every opened one.
    return selectRows<Workspace>(
        db, QStringLiteral("ORDER BY last_opened_at IS NULL, last_opened_at DESC, updated_at DESC"));
}

DbResult<void> upsertWorkspaceRow(Connection& db, Companion<Workspace> const& row)
{
    TRY(insertRow(db, row, InsertMode::OrUpdate));
    return {};
}

DbResult<int> archiveWorkspace(
    Connection& db, QString const& id, std::optional<QDateTime> archivedAt, QDateTime const& now)
{
    WorkspacesCompanion values;
    values.set(&Workspace::archivedAt, archivedAt).set(&Workspace::updatedAt, now);
    return updateRows(db, values, QStringLiteral("id = ?"), { id });
}

DbResult<int> updateWorkspacePath(Connection& db, QString const& id, QString const& path, QDateTime const& now)
{
    WorkspacesCompanion values;
    values.set(&Workspace::path, path).set(&Workspace::updatedAt, now);
    return updateRows(db, values, QStringLiteral("id = ?"), { id });
}

DbResult<void> deleteWorkspaceRow(Connection& db, QString const& id)
{
    TRY(deleteRows<Workspace>(db, QStringLiteral("id = ?"), { id }));
    return {};
}

DbResult<std::vector<WorkspaceTableIndexEntry>> workspaceTableIndexFor(Connection& db, QString const& workspaceId)
{
    return selectRows<WorkspaceTableIndexEntry>(
        db, QStringLiteral("WHERE workspace_id = ? ORDER BY updated_at DESC"), { workspaceId });
}

DbResult<void> upsertWorkspaceTableIndex(Connection& db, Companion<WorkspaceTableIndexEntry> const& row)
{
    TRY(insertRow(db, row, InsertMode::OrUpdate));
    return {};
}

DbResult<void> deleteWorkspaceTableIndex(Connection& db, QString const& tableId)
{
    TRY(deleteRows<WorkspaceTableIndexEntry>(db, QStringLiteral("id = ?"), { tableId }));
    return {};
}

QString workspaceKey(UserId const& userId)
{
    return globalScope + QStringLiteral("::") + (userId ? *userId : QStringLiteral("local"));
}

DbResult<std::optional<AgentWorkspace>> workspaceFor(Connection& db, UserId const& userId)
{
    return selectOne<AgentWorkspace>(db, QStringLiteral("WHERE id = ?"), { workspaceKey(userId) });
}

DbResult<void> upsertWorkspace(Connection& db, UserId const& userId, QString const& path, QDateTime const& now)
{
    AgentWorkspacesCompanion values;
    values.set(&AgentWorkspace::id, workspaceKey(userId))
        .set(&AgentWorkspace::scopeId, globalScope)
        .set(&AgentWorkspace::userId, userId)
        .set(&AgentWorkspace::path, path.trimmed())
        .set(&AgentWorkspace::updatedAt, now);
    TRY(insertRow(db, values, InsertMode::OrUpdate));
    return {};
}

DbResult<void> deleteWorkspace(Connection& db, UserId const& userId)
{
    TRY(deleteRows<AgentWorkspace>(db, QStringLiteral("id = ?"), { workspaceKey(userId) }));
    return {};
}

} // namespace tessarin::storage::queries
