#include "app/core/storage/tables/tables_workspaces.h"

namespace tessarin::storage {

TableDef<Workspace> const& Workspace::table()
{
    using R = Workspace;
    static auto const def = makeTable<R>("workspaces", "Workspace", "WorkspacesCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("owner_key", &R::ownerKey, "ownerKey"),
            column("name", &R::name, "name"),
            column("path", &R::path, "path"),
            column("description", &R::description, "description", byDefault("")),
            column("icon", &R::icon, "icon"),
            column("policy_json", &R::policyJson, "policyJson", byDefault("")),
            column("default_model", &R::defaultModel, "defaultModel"),
            column("shell_enabled", &R::shellEnabled, "shellEnabled", byDefault(true)),
            column("snapshot_mode", &R::snapshotMode, "snapshotMode", byDefault("standard")),
            column("archived_at", &R::archivedAt, "archivedAt"),
            column("last_opened_at", &R::lastOpenedAt, "lastOpenedAt"),
            column("created_at", &R::createdAt, "createdAt"),
            column("updated_at", &R::updatedAt, "updatedAt"),
        });
    return def;
}

WorkspacesCompanion WorkspacesCompanion::insert(QString id, QString ownerKey, QString name, QString path)
{
    WorkspacesCompanion c;
    c.set(&Workspace::id, std::move(id));
    c.set(&Workspace::ownerKey, std::move(ownerKey));
    c.set(&Workspace::name, std::move(name));
    c.set(&Workspace::path, std::move(path));
    return c;
}

TableDef<WorkspaceTableIndexEntry> const& WorkspaceTableIndexEntry::table()
{
    using R = WorkspaceTableIndexEntry;
    static auto const def = makeTable<R>("workspace_table_index_entries", "WorkspaceTableIndexEntry",
        "WorkspaceTableIndexEntriesCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("workspace_id", &R::workspaceId, "workspaceId", references("workspaces (id) ON DELETE CASCADE")),
            column("name", &R::name, "name"),
            column("file_name", &R::fileName, "fileName"),
            column("column_count", &R::columnCount, "columnCount", byDefault(0)),
            column("row_count", &R::rowCount, "rowCount", byDefault(0)),
            column("created_at", &R::createdAt, "createdAt"),
            column("updated_at", &R::updatedAt, "updatedAt"),
            column("last_opened_at", &R::lastOpenedAt, "lastOpenedAt"),
        });
    return def;
}

WorkspaceTableIndexEntriesCompanion WorkspaceTableIndexEntriesCompanion::insert(
    QString id, QString workspaceId, QString name, QString fileName)
{
    WorkspaceTableIndexEntriesCompanion c;
    c.set(&WorkspaceTableIndexEntry::id, std::move(id));
    c.set(&WorkspaceTableIndexEntry::workspaceId, std::move(workspaceId));
    c.set(&WorkspaceTableIndexEntry::name, std::move(name));
    c.set(&WorkspaceTableIndexEntry::fileName, std::move(fileName));
    return c;
}

} // namespace tessarin::storage
