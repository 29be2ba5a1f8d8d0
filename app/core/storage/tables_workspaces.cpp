#include "app/core/storage/tables_workspaces.h"

namespace tessarin::storage {

TableDef<Workspace> const& Workspace::table()
{
    using R = Workspace;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("workspaces"), QStringLiteral("Workspace"), QStringLiteral("WorkspacesCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("owner_key"), QStringLiteral("ownerKey"), false),
                textColumn(QStringLiteral("name"), QStringLiteral("name"), false),
                textColumn(QStringLiteral("path"), QStringLiteral("path"), false),
                textColumn(QStringLiteral("description"), QStringLiteral("description"), false, QStringLiteral("")),
                textColumn(QStringLiteral("icon"), QStringLiteral("icon"), true),
                textColumn(QStringLiteral("policy_json"), QStringLiteral("policyJson"), false, QStringLiteral("")),
                textColumn(QStringLiteral("default_model"), QStringLiteral("defaultModel"), true),
                boolColumn(QStringLiteral("shell_enabled"), QStringLiteral("shellEnabled"), true),
                textColumn(
                    QStringLiteral("snapshot_mode"), QStringLiteral("snapshotMode"), false, QStringLiteral("standard")),
                timeColumn(QStringLiteral("archived_at"), QStringLiteral("archivedAt"), true),
                timeColumn(QStringLiteral("last_opened_at"), QStringLiteral("lastOpenedAt"), true),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::ownerKey, &R::name, &R::path, &R::description, &R::icon, &R::policyJson, &R::defaultModel,
            &R::shellEnabled, &R::snapshotMode, &R::archivedAt, &R::lastOpenedAt, &R::createdAt, &R::updatedAt });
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
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("workspace_table_index_entries"), QStringLiteral("WorkspaceTableIndexEntry"),
            QStringLiteral("WorkspaceTableIndexEntriesCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("workspace_id"), QStringLiteral("workspaceId"), false, std::nullopt,
                    QStringLiteral("REFERENCES workspaces (id) ON DELETE CASCADE")),
                textColumn(QStringLiteral("name"), QStringLiteral("name"), false),
                textColumn(QStringLiteral("file_name"), QStringLiteral("fileName"), false),
                intColumn(QStringLiteral("column_count"), QStringLiteral("columnCount"), false, QStringLiteral("0")),
                intColumn(QStringLiteral("row_count"), QStringLiteral("rowCount"), false, QStringLiteral("0")),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
                timeColumn(QStringLiteral("last_opened_at"), QStringLiteral("lastOpenedAt"), true),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::workspaceId, &R::name, &R::fileName, &R::columnCount, &R::rowCount, &R::createdAt, &R::updatedAt,
            &R::lastOpenedAt });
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
