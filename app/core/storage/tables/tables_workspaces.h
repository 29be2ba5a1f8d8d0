#pragma once

// Folder workspaces and the index of their review tables.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "workspaces"
struct Workspace {
    QString id;
    QString ownerKey;
    QString name;
    QString path;
    QString description;
    std::optional<QString> icon;
    QString policyJson;
    std::optional<QString> defaultModel;
    bool shellEnabled;
    QString snapshotMode;
    std::optional<QDateTime> archivedAt;
    std::optional<QDateTime> lastOpenedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(Workspace)
};

struct WorkspacesCompanion : Companion<Workspace> {
    static WorkspacesCompanion insert(QString id, QString ownerKey, QString name, QString path);
};

// "workspace_table_index_entries"
struct WorkspaceTableIndexEntry {
    QString id;
    QString workspaceId;
    QString name;
    QString fileName;
    qint64 columnCount;
    qint64 rowCount;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> lastOpenedAt;
    TESSARIN_STORAGE_ROW(WorkspaceTableIndexEntry)
};

struct WorkspaceTableIndexEntriesCompanion : Companion<WorkspaceTableIndexEntry> {
    static WorkspaceTableIndexEntriesCompanion insert(QString id, QString workspaceId, QString name, QString fileName);
};

} // namespace tessarin::storage
