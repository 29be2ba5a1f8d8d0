#pragma once
// The version store: tracked documents, their versions and blobs, recording, restoring,
// pruning and upkeep.

#include "app/core/storage/app_database.h"
#include "app/core/versioning/version_types.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/errors/errors.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tessarin::versioning {

using storage::DocumentVersion;
using storage::SnapshotBlob;
using storage::TrackedDocument;
using storage::UserId;

class DigestLockGuard;

// A database failure inside a store operation; its message is the storage layer's text.
class VersionStoreError : public errors::AppException {
public:
    using AppException::AppException;
};

// Limits of the history.
inline constexpr int maxVersionsPerDocument = 50;
inline constexpr qint64 maxDocumentBytes = 209'715'200;
inline constexpr qint64 maxStoreBytes = 2'147'483'648;
inline constexpr qint64 globalCheckBytes = 33'554'432;
inline constexpr int globalCheckCommits = 16;

// The named arguments of a commit.
struct CommitOptions {
    VersionAuthor author = VersionAuthor::agent;
    VersionChangeKind changeKind = VersionChangeKind::modified;
    std::optional<QString> knownSha256;
    std::optional<QString> messageId;
    std::optional<QString> sessionId;
    std::optional<VersionPreview> preview;
};

// What one compaction removed (or would remove).
struct VersionCompactionResult {
    int dropped = 0;
    qint64 bytes = 0;
    int documents = 0;
    bool operator==(VersionCompactionResult const&) const = default;
};

// Marks the completion of a pruning run.
struct VersionPruneResult { };

// The label of a version: the label when given, else "<tool> · <author>", else
// "<author> edit".
QString versionLabel(VersionAuthor author, QString const& label, QString const& toolName);

// A protected version survives every pruning rule and compaction.
bool isProtectedVersion(DocumentVersion const& version);

// The content history of user files over the app database: tracked documents, their
// immutable versions and the content blobs they share. Every operation is asynchronous on
// the main thread's event loop; database failures are thrown as VersionStoreError.
class VersionStore {
public:
    using Hasher = std::function<QCoro::Task<QString>(QByteArray)>;
    using Previewer = std::function<QCoro::Task<VersionPreview>(QString, QByteArray)>;

    explicit VersionStore(storage::AppDatabase& db, Hasher hasher = {}, Previewer previewer = {});
    VersionStore(VersionStore const&) = delete;
    VersionStore& operator=(VersionStore const&) = delete;

    storage::AppDatabase& database() const { return m_db; }

    // Recording.
    QCoro::Task<std::optional<DocumentVersion>> commitVersion(QByteArray bytes, QString documentId, QString name,
        QString summary, QString toolName, CommitOptions options = {});
    QCoro::Task<TrackedDocument> ensureDocument(std::optional<QString> path, QString name, UserId userId);
    QCoro::Task<std::optional<DocumentVersion>> restoreAsNewHead(QString versionId,
        std::optional<QString> messageId = std::nullopt, std::optional<QString> sessionId = std::nullopt,
        std::optional<QString> summary = std::nullopt);
    QCoro::Task<void> moveTrackedPaths(QString oldPath, QString newPath);
    QCoro::Task<void> markDeletedUnder(QString path, QString summary);
    QCoro::Task<void> setPinned(QString versionId, bool pinned);
    QCoro::Task<void> renameSummary(QString versionId, QString summary);
    QCoro::Task<bool> renameSummaryIfCurrent(QString versionId, QString expected, QString summary);

    // Reading.
    QCoro::Task<std::optional<TrackedDocument>> findDocumentByPath(QString path, UserId userId);
    QCoro::Task<std::optional<TrackedDocument>> documentById(QString documentId);
    QCoro::Task<std::vector<DocumentVersion>> versionsFor(QString documentId);
    QCoro::Task<std::optional<DocumentVersion>> latest(QString documentId);
    QCoro::Task<std::optional<DocumentVersion>> versionById(QString versionId);
    QCoro::Task<QSet<QString>> notableDocumentIds();
    storage::WatchHandle watchDocuments(UserId userId, storage::Listener<std::vector<TrackedDocument>> listener);
    storage::WatchHandle watchVersions(QString documentId, storage::Listener<std::vector<DocumentVersion>> listener);

    // Content.
    QCoro::Task<QString> digestOf(QByteArray bytes);
    QCoro::Task<VersionPreview> previewFor(QString name, QByteArray bytes);

    // Pruning.
    QCoro::Task<VersionPruneResult> prune(QString documentId);
    QCoro::Task<VersionPruneResult> pruneGlobal();

    // Compaction.
    QCoro::Task<VersionCompactionResult> coalesceMessage(QString messageId, QString sessionId);
    QCoro::Task<VersionCompactionResult> coalesceAllAgentMessages();
    QCoro::Task<VersionCompactionResult> compactionEstimate();

    // Maintenance and clearing.
    QCoro::Task<int> collectOrphans();
    QCoro::Task<int> mergeDuplicateDocuments();
    QCoro::Task<void> deleteDocument(QString documentId);
    QCoro::Task<int> clearScanOnlyDocuments();
    QCoro::Task<void> clearAllHistory();

    // Counters of the global size check.
    qint64 bytesSinceGlobalCheck() const { return m_bytesSinceGlobalCheck; }
    int commitsSinceGlobalCheck() const { return m_commitsSinceGlobalCheck; }

private:
    struct NewVersion;
    QCoro::Task<std::optional<DocumentVersion>> insertVersion(
        NewVersion version, std::optional<DigestLockGuard> blobGuard);
    QCoro::Task<void> maybePruneGlobal();
    QCoro::Task<qint64> storedBytes(std::vector<DocumentVersion> const& versions, QSet<QString> const& leftOut = {});
    QCoro::Task<void> deleteVersionRow(DocumentVersion version);
    QCoro::Task<void> releaseBlob(DocumentVersion version);
    QCoro::Task<void> deleteDocumentRow(QString documentId);
    QCoro::Task<VersionCompactionResult> coalesceVersionGroups(std::vector<std::vector<DocumentVersion>> groups);
    QCoro::Task<std::vector<std::vector<DocumentVersion>>> agentVersionGroups();
    template <class F> auto withCompactionGate(F action) -> decltype(action());

    template <class F>
    auto run(F job) -> QCoro::Task<typename std::invoke_result_t<F&, storage::Connection&>::value_type>;

    storage::AppDatabase& m_db;
    Hasher m_hasher;
    Previewer m_previewer;
    qint64 m_bytesSinceGlobalCheck = 0;
    int m_commitsSinceGlobalCheck = 0;
    async::SharedFuture<void> m_compactionGate;
};

// Start-up maintenance, once per database opening: removes the ".tmp" files a crash left in
// the blob folder, merges duplicate documents and then collects orphaned content. Commits
// of every store wait until it has finished; any failure ends it quietly (a failed merge
// skips the collection). Answers when it is done.
QCoro::Task<void> runStartupMaintenance(storage::AppDatabase& db);

} // namespace tessarin::versioning
