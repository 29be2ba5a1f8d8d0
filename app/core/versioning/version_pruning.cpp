#include "app/core/versioning/store_internal.h"
#include "app/core/versioning/version_file_storage.h"

#include <QHash>
#include <algorithm>

namespace tessarin::versioning {

using namespace storage;

QCoro::Task<void> VersionStore::deleteVersionRow(DocumentVersion version) { co_await releaseBlob(std::move(version)); }

// Removes one version and releases its content in one job. Two removers may reach the same
// version (pruning, compaction and a document deletion can overlap); only the one whose job
// actually deleted the row releases the content, so a reference is never dropped twice.
QCoro::Task<void> VersionStore::releaseBlob(DocumentVersion version)
{
    QString const id = version.id;
    QString const sha = version.blobSha;
    if (sha.isEmpty()) {
        auto job = [id](Connection& db) { return deleteRows<DocumentVersion>(db, QStringLiteral("id = ?"), { id }); };
        int const deleted = co_await run(std::move(job));
        if (deleted > 0)
            VersionFileStorage::deleteVersionBytes(version.filePath);
        co_return;
    }
    auto guard = co_await DigestLocks::lock(sha);
    auto job = [id, sha](Connection& db) -> DbResult<bool> {
        return db.transaction([&]() -> DbResult<bool> {
            auto deleted = deleteRows<DocumentVersion>(db, QStringLiteral("id = ?"), { id });
            if (!deleted)
                return std::unexpected(deleted.error());
            if (*deleted == 0)
                return false;
            QSet<QString> const writes { QStringLiteral("snapshot_blobs") };
            if (auto done
                = db.execute(QStringLiteral("UPDATE snapshot_blobs SET ref_count = ref_count - 1 WHERE sha256 = ?"),
                    { sha }, writes);
                !done)
                return std::unexpected(done.error());
            // Only where nothing references the blob any more does its row go.
            auto removed = db.execute(
                QStringLiteral("DELETE FROM snapshot_blobs WHERE sha256 = ? AND ref_count <= 0"), { sha }, writes);
            if (!removed)
                return std::unexpected(removed.error());
            if (*removed > 0)
                return true;
            auto left = queries::blobBySha(db, sha);
            if (!left)
                return std::unexpected(left.error());
            return !left->has_value();
        });
    };
    bool const gone = co_await run(std::move(job));
    if (gone)
        VersionFileStorage::deleteBlob(sha);
}

QCoro::Task<VersionPruneResult> VersionStore::prune(QString documentId)
{
    auto versions = need(co_await m_db.documentVersionsFor(documentId));
    if (versions.empty())
        co_return VersionPruneResult {};
    std::vector<DocumentVersion const*> unprotected;
    int protectedCount = 0;
    qint64 total = 0;
    for (auto const& v : versions) {
        total += v.sizeBytes;
        if (isProtectedVersion(v))
            ++protectedCount;
        else
            unprotected.push_back(&v);
    }
    int const keep = std::clamp(maxVersionsPerDocument - protectedCount, 0, maxVersionsPerDocument);
    std::vector<DocumentVersion const*> chosen;
    QSet<QString> chosenIds;
    for (std::size_t i = static_cast<std::size_t>(keep); i < unprotected.size(); ++i) {
        chosen.push_back(unprotected[i]);
        chosenIds.insert(unprotected[i]->id);
    }
    if (total > maxDocumentBytes) {
        for (auto it = unprotected.rbegin(); it != unprotected.rend() && total > maxDocumentBytes; ++it) {
            if (chosenIds.contains((*it)->id))
                continue;
            chosen.push_back(*it);
            chosenIds.insert((*it)->id);
            total -= (*it)->sizeBytes;
        }
    }
    for (auto const* v : chosen)
        co_await deleteVersionRow(*v);
    co_return VersionPruneResult {};
}

QCoro::Task<void> VersionStore::maybePruneGlobal()
{
    if (m_bytesSinceGlobalCheck < globalCheckBytes && m_commitsSinceGlobalCheck < globalCheckCommits)
        co_return;
    m_bytesSinceGlobalCheck = 0;
    m_commitsSinceGlobalCheck = 0;
    try {
        qint64 total = need(co_await m_db.totalBlobBytes());
        if (total < 1)
            total = need(co_await m_db.totalVersionBytes());
        if (total > maxStoreBytes)
            co_await pruneGlobal();
    } catch (...) {
        // The global check is a safety net; a failure here must not fail the commit.
    }
}

QCoro::Task<qint64> VersionStore::storedBytes(
    std::vector<DocumentVersion> const& versions, QSet<QString> const& leftOut)
{
    try {
        qint64 const blobs = need(co_await m_db.totalBlobBytes());
        if (blobs >= 1)
            co_return blobs;
    } catch (...) {
    }
    qint64 sum = 0;
    for (auto const& v : versions)
        if (!leftOut.contains(v.id))
            sum += v.sizeBytes;
    co_return sum;
}

QCoro::Task<VersionPruneResult> VersionStore::pruneGlobal()
{
    auto versions = need(co_await m_db.allDocumentVersions());
    if (versions.empty())
        co_return VersionPruneResult {};
    qint64 total = co_await storedBytes(versions);
    if (total <= maxStoreBytes)
        co_return VersionPruneResult {};

    QSet<QString> heads;
    QSet<QString> seenDocuments;
    for (auto const& v : versions)
        if (!seenDocuments.contains(v.documentId)) {
            seenDocuments.insert(v.documentId);
            heads.insert(v.id);
        }

    QSet<QString> removed;
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        if (total <= maxStoreBytes)
            break;
        if (heads.contains(it->id) || isProtectedVersion(*it))
            continue;
        co_await deleteVersionRow(*it);
        removed.insert(it->id);
        total -= it->sizeBytes;
    }
    if (!removed.isEmpty())
        total = co_await storedBytes(versions, removed);
    if (total <= maxStoreBytes)
        co_return VersionPruneResult {};

    // Whole documents, least recently changed first.
    QStringList order;
    QHash<QString, std::vector<DocumentVersion const*>> groups;
    for (auto const& v : versions) {
        if (removed.contains(v.id))
            continue;
        if (!groups.contains(v.documentId))
            order << v.documentId;
        groups[v.documentId].push_back(&v);
    }
    std::stable_sort(order.begin(), order.end(), [&](QString const& a, QString const& b) {
        return groups[a].front()->createdAt < groups[b].front()->createdAt;
    });
    for (auto const& documentId : order) {
        if (total <= maxStoreBytes)
            break;
        auto const& group = groups[documentId];
        if (std::any_of(group.begin(), group.end(), [](auto const* v) { return isProtectedVersion(*v); }))
            continue;
        for (auto const* v : group) {
            co_await deleteVersionRow(*v);
            removed.insert(v->id);
        }
        co_await deleteDocumentRow(documentId);
        VersionFileStorage::deleteDocumentDir(documentId);
        total = co_await storedBytes(versions, removed);
    }
    co_return VersionPruneResult {};
}

} // namespace tessarin::versioning
