#include "app/core/storage/database/app_database.h"

#include "app/core/storage/database/database_location.h"
#include "app/core/storage/database/database_open.h"
#include "app/core/storage/database/schema.h"
#include "app/platform/errors/try.h"

#include <algorithm>

namespace tessarin::storage {

AppDatabase::AppDatabase(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_worker(std::make_unique<DatabaseWorker>([p = m_path] { return openDatabaseFile(p); }))
    , m_watches(new WatchRegistry(this))
{
    connect(
        m_worker.get(), &DatabaseWorker::tablesWritten, m_watches, &WatchRegistry::tablesWritten, Qt::QueuedConnection);
}

AppDatabase::~AppDatabase() { m_worker->closeAndWait(); }

QString AppDatabase::defaultPath() { return defaultDatabasePath(); }

QCoro::Task<DbResult<void>> AppDatabase::ready()
{
    return run([](Connection&) -> DbResult<void> { return {}; });
}

QCoro::Task<DbResult<void>> AppDatabase::close() { return m_worker->close(); }

QCoro::Task<DbResult<void>> AppDatabase::clearAllLocal()
{
    return transaction([](Connection& db) -> DbResult<void> {
        for (auto const* table : allTables())
            TRY(db.execute(QStringLiteral("DELETE FROM ") + quoteIdentifier(table->sqlName), {}, { table->sqlName }));
        return {};
    });
}

// Notes, bookmarks, collections and follows.

QCoro::Task<DbResult<std::vector<LocalRegulationNote>>> AppDatabase::regulationNotesFor(QString regulationId)
{
    return run([=](Connection& db) { return queries::regulationNotesFor(db, regulationId); });
}

QCoro::Task<DbResult<std::vector<LocalTopicNote>>> AppDatabase::topicNotesFor(QString topicId)
{
    return run([=](Connection& db) { return queries::topicNotesFor(db, topicId); });
}

QCoro::Task<DbResult<QSet<QString>>> AppDatabase::bakedNoteIdsForFile(QString fileHash)
{
    // An empty hash is answered at once, without the database (which may be closed).
    if (fileHash.isEmpty())
        co_return QSet<QString> {};
    // The job is a named local: g++ 12 destroys a lambda temporary inside co_await twice.
    auto job = [=](Connection& db) { return queries::bakedNoteIdsForFile(db, fileHash); };
    co_return co_await run(std::move(job));
}

QCoro::Task<DbResult<void>> AppDatabase::markNotesBaked(QStringList noteIds, QString fileHash)
{
    // Nothing to record is done at once, without the database.
    bool const anyId = std::any_of(noteIds.cbegin(), noteIds.cend(), [](QString const& id) { return !id.isEmpty(); });
    if (fileHash.isEmpty() || !anyId)
        co_return DbResult<void> {};
    auto job = [=](Connection& db) { return queries::markNotesBaked(db, noteIds, fileHash); };
    co_return co_await run(std::move(job));
}

#define TESSARIN_COUNT(method, table)                                                                                  \
    QCoro::Task<DbResult<qint64>> AppDatabase::method()                                                                \
    {                                                                                                                  \
        return run([](Connection& db) { return queries::countRows(db, QStringLiteral(table)); });                      \
    }

TESSARIN_COUNT(regulationNotesCount, "local_regulation_notes")
TESSARIN_COUNT(topicNotesCount, "local_topic_notes")
TESSARIN_COUNT(countRegulationBookmarks, "local_regulation_bookmarks")
TESSARIN_COUNT(countDecisionmkBookmarks, "local_decisionmk_bookmarks")
TESSARIN_COUNT(countTopicBookmarks, "local_topic_bookmarks")
TESSARIN_COUNT(countTopics, "local_topics")
TESSARIN_COUNT(countEntityFollows, "local_entity_follows")

#undef TESSARIN_COUNT

// Workspaces, review-table index and the chat working folder.

QCoro::Task<DbResult<std::optional<Workspace>>> AppDatabase::workspaceById(QString id)
{
    return run([=](Connection& db) { return queries::workspaceById(db, id); });
}

WatchHandle AppDatabase::watchWorkspaceById(QString id, Listener<std::optional<Workspace>> listener)
{
    return watch<std::optional<Workspace>>(
        { QStringLiteral("workspaces") }, [=](Connection& db) { return queries::workspaceById(db, id); },
        std::move(listener));
}

QCoro::Task<DbResult<std::optional<Workspace>>> AppDatabase::workspaceByPath(QString ownerKey, QString path)
{
    return run([=](Connection& db) { return queries::workspaceByPath(db, ownerKey, path); });
}

QCoro::Task<DbResult<std::vector<Workspace>>> AppDatabase::allWorkspaces()
{
    return run([](Connection& db) { return queries::allWorkspaces(db); });
}

WatchHandle AppDatabase::watchAllWorkspaces(Listener<std::vector<Workspace>> listener)
{
    return watch<std::vector<Workspace>>(
        { QStringLiteral("workspaces") }, [](Connection& db) { return queries::allWorkspaces(db); },
        std::move(listener));
}

QCoro::Task<DbResult<void>> AppDatabase::upsertWorkspaceRow(WorkspacesCompanion row)
{
    return run([=](Connection& db) { return queries::upsertWorkspaceRow(db, row); });
}

QCoro::Task<DbResult<int>> AppDatabase::archiveWorkspace(QString id, std::optional<QDateTime> archivedAt)
{
    return run([=, now = now()](Connection& db) { return queries::archiveWorkspace(db, id, archivedAt, now); });
}

QCoro::Task<DbResult<int>> AppDatabase::updateWorkspacePath(QString id, QString path)
{
    return run([=, now = now()](Connection& db) { return queries::updateWorkspacePath(db, id, path, now); });
}

QCoro::Task<DbResult<void>> AppDatabase::deleteWorkspaceRow(QString id)
{
    return run([=](Connection& db) { return queries::deleteWorkspaceRow(db, id); });
}

QCoro::Task<DbResult<std::vector<WorkspaceTableIndexEntry>>> AppDatabase::workspaceTableIndexFor(QString workspaceId)
{
    return run([=](Connection& db) { return queries::workspaceTableIndexFor(db, workspaceId); });
}

WatchHandle AppDatabase::watchWorkspaceTableIndex(
    QString workspaceId, Listener<std::vector<WorkspaceTableIndexEntry>> listener)
{
    return watch<std::vector<WorkspaceTableIndexEntry>>(
        { QStringLiteral("workspace_table_index_entries") },
        [=](Connection& db) { return queries::workspaceTableIndexFor(db, workspaceId); }, std::move(listener));
}

QCoro::Task<DbResult<void>> AppDatabase::upsertWorkspaceTableIndex(WorkspaceTableIndexEntriesCompanion row)
{
    return run([=](Connection& db) { return queries::upsertWorkspaceTableIndex(db, row); });
}

QCoro::Task<DbResult<void>> AppDatabase::deleteWorkspaceTableIndex(QString tableId)
{
    return run([=](Connection& db) { return queries::deleteWorkspaceTableIndex(db, tableId); });
}

QCoro::Task<DbResult<std::optional<AgentWorkspace>>> AppDatabase::workspaceFor(UserId userId)
{
    return run([=](Connection& db) { return queries::workspaceFor(db, userId); });
}

QCoro::Task<DbResult<void>> AppDatabase::upsertWorkspace(UserId userId, QString path)
{
    return run([=, now = now()](Connection& db) { return queries::upsertWorkspace(db, userId, path, now); });
}

QCoro::Task<DbResult<void>> AppDatabase::deleteWorkspace(UserId userId)
{
    return run([=](Connection& db) { return queries::deleteWorkspace(db, userId); });
}

} // namespace tessarin::storage
