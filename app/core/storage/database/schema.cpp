#include "app/core/storage/database/schema.h"

#include "app/core/storage/tables/tables_agent.h"
#include "app/core/storage/tables/tables_bookmarks.h"
#include "app/core/storage/tables/tables_chat.h"
#include "app/core/storage/tables/tables_collections.h"
#include "app/core/storage/tables/tables_follows.h"
#include "app/core/storage/tables/tables_notes.h"
#include "app/core/storage/tables/tables_playbooks.h"
#include "app/core/storage/tables/tables_versions.h"
#include "app/core/storage/tables/tables_workspaces.h"
#include "app/platform/errors/try.h"

Q_LOGGING_CATEGORY(lcStorage, "tessarin.storage")

namespace tessarin::storage {

namespace {

    struct IndexDef {
        QString name;
        QString sql;
    };

    // The version indexes, the two declared with the workspace tables, and the two that the
    // workspace upgrade introduced; new and upgraded files end with all of them.
    std::vector<IndexDef> const& versionIndexes()
    {
        static std::vector<IndexDef> const list {
            { QStringLiteral("document_versions_document_created_idx"),
                QStringLiteral("CREATE INDEX IF NOT EXISTS document_versions_document_created_idx ON "
                               "document_versions(document_id, created_at)") },
            { QStringLiteral("document_versions_message_idx"),
                QStringLiteral("CREATE INDEX IF NOT EXISTS document_versions_message_idx ON "
                               "document_versions(session_id, message_id)") },
            { QStringLiteral("tracked_documents_path_idx"),
                QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS tracked_documents_path_idx ON tracked_documents(current_path)") },
        };
        return list;
    }

    std::vector<IndexDef> const& otherIndexes()
    {
        static std::vector<IndexDef> const list {
            { QStringLiteral("workspace_table_index_workspace"),
                QStringLiteral("CREATE INDEX IF NOT EXISTS workspace_table_index_workspace ON "
                               "workspace_table_index_entries (workspace_id)") },
            { QStringLiteral("chat_sessions_workspace_idx"),
                QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS chat_sessions_workspace_idx ON chat_sessions(workspace_id)") },
            { QStringLiteral("tracked_documents_workspace_idx"),
                QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS tracked_documents_workspace_idx ON tracked_documents(workspace_id)") },
            // Child tables are read by their parent's id (a chat's messages and attachments);
            // without these, watching chats with many messages scans every message.
            { QStringLiteral("chat_messages_session_idx"),
                QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS chat_messages_session_idx ON chat_messages(session_id, created_at)") },
            { QStringLiteral("agent_attachments_session_idx"),
                QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS agent_attachments_session_idx ON agent_attachments(session_id)") },
            { QStringLiteral("agent_attachments_message_idx"),
                QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS agent_attachments_message_idx ON agent_attachments(message_id)") },
        };
        return list;
    }

    QString const uniqueWorkspaceIndex = QStringLiteral("workspaces_owner_path");

} // namespace

std::vector<TableInfo const*> const& allTables()
{
    static std::vector<TableInfo const*> const list {
        &tableInfo<LocalRegulationNote>(),
        &tableInfo<LocalNoteBake>(),
        &tableInfo<LocalTopicNote>(),
        &tableInfo<LocalRegulationBookmark>(),
        &tableInfo<LocalDecisionmkBookmark>(),
        &tableInfo<LocalTopicBookmark>(),
        &tableInfo<LocalTopic>(),
        &tableInfo<LocalTopicRegulation>(),
        &tableInfo<LocalEntityFollow>(),
        &tableInfo<Workspace>(),
        &tableInfo<WorkspaceTableIndexEntry>(),
        &tableInfo<ChatSession>(),
        &tableInfo<ChatMessage>(),
        &tableInfo<AgentWorkspace>(),
        &tableInfo<AgentAttachment>(),
        &tableInfo<TrackedDocument>(),
        &tableInfo<DocumentVersion>(),
        &tableInfo<SnapshotBlob>(),
        &tableInfo<PlaybookRow>(),
    };
    return list;
}

TableInfo const* tableNamed(QStringView sqlName)
{
    for (auto const* t : allTables())
        if (t->sqlName == sqlName)
            return t;
    return nullptr;
}

std::vector<QString> const& schemaIndexNames()
{
    static std::vector<QString> const names = [] {
        std::vector<QString> out { uniqueWorkspaceIndex };
        for (auto const& i : versionIndexes())
            out.push_back(i.name);
        for (auto const& i : otherIndexes())
            out.push_back(i.name);
        return out;
    }();
    return names;
}

DbResult<void> createSchema(Connection& db)
{
    for (auto const* table : allTables())
        TRY(db.execute(table->createSql()));
    return ensureIndexes(db);
}

DbResult<void> ensureVersionIndexes(Connection& db)
{
    for (auto const& index : versionIndexes())
        TRY(db.execute(index.sql));
    return {};
}

DbResult<void> ensureIndexes(Connection& db)
{
    auto duplicates = TRY(
        db.select(QStringLiteral("SELECT 1 FROM workspaces GROUP BY owner_key, path HAVING COUNT(*) > 1 LIMIT 1")));
    if (duplicates.empty()) {
        TRY(db.execute(
            QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS workspaces_owner_path ON workspaces (owner_key, path)")));
    } else {
        qCWarning(lcStorage)
            << "Workspaces hold duplicate owner and path pairs; the unique index workspaces_owner_path is not created";
    }
    TRY(ensureVersionIndexes(db));
    for (auto const& index : otherIndexes())
        TRY(db.execute(index.sql));
    return {};
}

DbResult<bool> tableExists(Connection& db, QString const& table)
{
    auto rows = TRY(
        db.select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? LIMIT 1"), { table }));
    return !rows.empty();
}

DbResult<bool> columnExists(Connection& db, QString const& table, QString const& column)
{
    // The table name goes through the table-valued form so it is bound, never spliced.
    auto rows = TRY(db.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), { table }));
    for (auto const& row : rows)
        if (auto name = row.value(u"name");
            name && std::holds_alternative<QString>(*name) && std::get<QString>(*name) == column)
            return true;
    return false;
}

} // namespace tessarin::storage
