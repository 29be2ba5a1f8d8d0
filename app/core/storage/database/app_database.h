#pragma once

// The app database as the rest of the App uses it: asynchronous queries on the worker,
// watched queries and transactions.

#include "app/core/storage/database/database_worker.h"
#include "app/core/storage/database/watch.h"
#include "app/core/storage/queries/queries_chat.h"
#include "app/core/storage/queries/queries_notes.h"
#include "app/core/storage/queries/queries_versions.h"
#include "app/core/storage/queries/queries_workspaces.h"
#include "app/core/storage/tables/tables_follows.h"
#include "app/core/storage/tables/tables_playbooks.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <memory>

namespace tessarin::storage {

template <class T> using Listener = std::function<void(DbResult<T>)>;

// The application's one local SQLite database. Every call is asynchronous and runs on the
// database worker; watched queries deliver their first result when started and again after
// writes through this instance to a table they read. The synchronous cores of the queries
// (namespace queries) can be combined inside `transaction`.
class AppDatabase : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int schemaVersion = 19;

    explicit AppDatabase(QString path, QObject* parent = nullptr);
    ~AppDatabase() override;

    // "tessarin_local.sqlite" in the application data folder (defaultDatabasePath).
    static QString defaultPath();
    QString const& path() const { return m_path; }

    // "Now" for the queries that stamp a time; whole seconds are stored.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    // Opens the file (creating or upgrading it) if that has not happened yet.
    QCoro::Task<DbResult<void>> ready();
    QCoro::Task<DbResult<void>> close();
    // Empties every table in declared order, in one transaction.
    QCoro::Task<DbResult<void>> clearAllLocal();

    template <class F> auto run(F job) { return m_worker->run(std::move(job)); }
    template <class F> auto transaction(F job) { return m_worker->transaction(std::move(job)); }

    // Generic writes and reads through the table family.
    template <class R> QCoro::Task<DbResult<int>> insert(Companion<R> values, InsertMode mode = InsertMode::Plain)
    {
        return run([values = std::move(values), mode](Connection& db) { return insertRow(db, values, mode); });
    }
    template <class R>
    QCoro::Task<DbResult<int>> update(Companion<R> values, QString where, std::vector<SqlValue> params)
    {
        return run([=](Connection& db) { return updateRows(db, values, where, params); });
    }
    template <class R>
    QCoro::Task<DbResult<std::vector<R>>> select(QString whereAndOrder = {}, std::vector<SqlValue> params = {})
    {
        return run([=](Connection& db) { return selectRows<R>(db, whereAndOrder, params); });
    }
    template <class R> QCoro::Task<DbResult<int>> remove(QString where, std::vector<SqlValue> params)
    {
        return run([=](Connection& db) { return deleteRows<R>(db, where, params); });
    }

    // Runs `query` now and again after every write to one of `reads`.
    template <class T>
    WatchHandle watch(QSet<QString> reads, std::function<DbResult<T>(Connection&)> query, Listener<T> listener)
    {
        auto handle = std::make_unique<WatchSubscription>(m_watches, std::move(reads));
        WatchSubscription* raw = handle.get();
        // Only the newest run's result is delivered; an older one still in flight is dropped.
        auto generation = std::make_shared<quint64>(0);
        DatabaseWorker* worker = m_worker.get();
        raw->setRerun([worker, raw, generation, query = std::move(query), listener = std::move(listener)] {
            quint64 mine = ++*generation;
            worker->submit(query).then(raw, [generation, mine, listener](DbResult<T> result) {
                if (mine == *generation)
                    listener(std::move(result));
            });
        });
        raw->rerun();
        return handle;
    }

    // Notes, bookmarks, collections and follows.
    QCoro::Task<DbResult<std::vector<LocalRegulationNote>>> regulationNotesFor(QString regulationId);
    QCoro::Task<DbResult<std::vector<LocalTopicNote>>> topicNotesFor(QString topicId);
    QCoro::Task<DbResult<QSet<QString>>> bakedNoteIdsForFile(QString fileHash);
    QCoro::Task<DbResult<void>> markNotesBaked(QStringList noteIds, QString fileHash);
    QCoro::Task<DbResult<qint64>> regulationNotesCount();
    QCoro::Task<DbResult<qint64>> topicNotesCount();
    QCoro::Task<DbResult<qint64>> countRegulationBookmarks();
    QCoro::Task<DbResult<qint64>> countDecisionmkBookmarks();
    QCoro::Task<DbResult<qint64>> countTopicBookmarks();
    QCoro::Task<DbResult<qint64>> countTopics();
    QCoro::Task<DbResult<qint64>> countEntityFollows();

    // Workspaces, review-table index and the chat working folder.
    QCoro::Task<DbResult<std::optional<Workspace>>> workspaceById(QString id);
    WatchHandle watchWorkspaceById(QString id, Listener<std::optional<Workspace>> listener);
    QCoro::Task<DbResult<std::optional<Workspace>>> workspaceByPath(QString ownerKey, QString path);
    QCoro::Task<DbResult<std::vector<Workspace>>> allWorkspaces();
    WatchHandle watchAllWorkspaces(Listener<std::vector<Workspace>> listener);
    QCoro::Task<DbResult<void>> upsertWorkspaceRow(WorkspacesCompanion row);
    QCoro::Task<DbResult<int>> archiveWorkspace(QString id, std::optional<QDateTime> archivedAt);
    QCoro::Task<DbResult<int>> updateWorkspacePath(QString id, QString path);
    QCoro::Task<DbResult<void>> deleteWorkspaceRow(QString id);
    QCoro::Task<DbResult<std::vector<WorkspaceTableIndexEntry>>> workspaceTableIndexFor(QString workspaceId);
    WatchHandle watchWorkspaceTableIndex(QString workspaceId, Listener<std::vector<WorkspaceTableIndexEntry>> listener);
    QCoro::Task<DbResult<void>> upsertWorkspaceTableIndex(WorkspaceTableIndexEntriesCompanion row);
    QCoro::Task<DbResult<void>> deleteWorkspaceTableIndex(QString tableId);
    static QString workspaceKey(UserId const& userId) { return queries::workspaceKey(userId); }
    QCoro::Task<DbResult<std::optional<AgentWorkspace>>> workspaceFor(UserId userId);
    QCoro::Task<DbResult<void>> upsertWorkspace(UserId userId, QString path);
    QCoro::Task<DbResult<void>> deleteWorkspace(UserId userId);

    // Chats.
    QCoro::Task<DbResult<std::vector<ChatSession>>> chatSessionsFor(QString scopeId, UserId userId);
    QCoro::Task<DbResult<std::vector<ChatSession>>> allChatSessionsFor(UserId userId);
    QCoro::Task<DbResult<std::vector<ChatSession>>> chatSessionsForScopes(QStringList scopeIds, UserId userId);
    WatchHandle watchNonEmptyChatSessions(QString scopeId, UserId userId, Listener<std::vector<ChatSession>> listener);
    WatchHandle watchNonEmptyChatSessionsForUser(UserId userId, Listener<std::vector<ChatSession>> listener);
    QCoro::Task<DbResult<QStringList>> emptyChatSessionIdsFor(QString scopeId, UserId userId);
    QCoro::Task<DbResult<bool>> chatSessionHasMessages(QString sessionId);
    QCoro::Task<DbResult<std::vector<ChatMessage>>> chatMessagesFor(QString sessionId);
    QCoro::Task<DbResult<std::vector<AgentAttachment>>> attachmentsForSession(QString sessionId);
    QCoro::Task<DbResult<std::vector<AgentAttachment>>> attachmentsForSessions(QStringList sessionIds);
    // Emits the trimmed boundary (none when missing or blank), and only when it changed.
    WatchHandle watchRevertBoundary(QString sessionId, Listener<std::optional<QString>> listener);
    QCoro::Task<DbResult<int>> moveSessionToWorkspace(
        QString sessionId, std::optional<QString> workspaceId, QString scopeId);
    QCoro::Task<DbResult<void>> deleteSessionsForScope(QString scopeId);
    QCoro::Task<DbResult<void>> deleteSessionsForWorkspace(QString workspaceId);
    QCoro::Task<DbResult<int>> deleteEmptyChatSessions(std::optional<QString> keepId, QString scopeId, UserId userId);
    QCoro::Task<DbResult<void>> pruneChat(QString scopeId, UserId userId);

    // Version store.
    QCoro::Task<DbResult<std::optional<SnapshotBlob>>> blobBySha(QString sha);
    QCoro::Task<DbResult<void>> insertBlob(SnapshotBlobsCompanion row);
    QCoro::Task<DbResult<void>> incrementBlobRef(QString sha);
    QCoro::Task<DbResult<qint64>> decrementBlobRef(QString sha);
    QCoro::Task<DbResult<void>> setBlobRefCount(QString sha, qint64 count);
    QCoro::Task<DbResult<void>> deleteBlobRow(QString sha);
    QCoro::Task<DbResult<std::vector<SnapshotBlob>>> allBlobs();
    QCoro::Task<DbResult<qint64>> totalBlobBytes();
    QCoro::Task<DbResult<std::optional<TrackedDocument>>> trackedDocumentById(QString id);
    QCoro::Task<DbResult<std::optional<TrackedDocument>>> trackedDocumentByCurrentPath(QString path, UserId userId);
    QCoro::Task<DbResult<std::vector<TrackedDocument>>> allTrackedDocuments();
    WatchHandle watchTrackedDocuments(UserId userId, Listener<std::vector<TrackedDocument>> listener);
    QCoro::Task<DbResult<void>> markTrackedDocumentMissing(QString id);
    QCoro::Task<DbResult<void>> clearTrackedDocumentMissing(QString id);
    QCoro::Task<DbResult<QStringList>> scanOnlyDocumentIds();
    QCoro::Task<DbResult<qint64>> scanOnlyDocumentCount();
    QCoro::Task<DbResult<std::vector<DocumentVersion>>> documentVersionsFor(QString documentId);
    WatchHandle watchDocumentVersions(QString documentId, Listener<std::vector<DocumentVersion>> listener);
    QCoro::Task<DbResult<std::vector<DocumentVersion>>> allDocumentVersions();
    QCoro::Task<DbResult<std::vector<DocumentVersion>>> documentVersionsForMessage(
        QString sessionId, QString messageId);
    WatchHandle watchDocumentVersionsForMessage(
        QString sessionId, QString messageId, Listener<std::vector<DocumentVersion>> listener);
    QCoro::Task<DbResult<qint64>> totalVersionBytes();
    WatchHandle watchNotableDocumentIds(Listener<QSet<QString>> listener);

private:
    QString m_path;
    Clock m_clock;
    std::unique_ptr<DatabaseWorker> m_worker;
    WatchRegistry* m_watches;
};

} // namespace tessarin::storage
