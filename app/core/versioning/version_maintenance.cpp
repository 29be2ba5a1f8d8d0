#include "app/core/versioning/file_types.h"
#include "app/core/versioning/path_rules.h"
#include "app/core/versioning/store_internal.h"
#include "app/core/versioning/version_file_storage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace tessarin::versioning {

using namespace storage;

namespace {

    // A file that appeared after the collection started belongs to work that the collection
    // cannot see yet, so it is never taken for an orphan.
    bool writtenSince(QString const& path, QDateTime const& start)
    {
        auto modified = VersionFileStorage::modifiedAt(path);
        return modified && *modified >= start;
    }

} // namespace

QCoro::Task<int> VersionStore::collectOrphans()
{
    QDateTime const start = QDateTime::currentDateTime().addSecs(-1);
    int removed = 0;
    try {
        auto versions = need(co_await m_db.allDocumentVersions());
        QSet<QString> filePaths;
        for (auto const& v : versions) {
            if (!v.filePath.isEmpty())
                filePaths.insert(v.filePath);
        }
        for (auto const& path : VersionFileStorage::knownVersionPaths()) {
            if (filePaths.contains(path) || writtenSince(path, start))
                continue;
            VersionFileStorage::deleteVersionBytes(path);
            ++removed;
        }
        auto blobs = need(co_await m_db.allBlobs());
        QSet<QString> rowShas;
        for (auto const& b : blobs)
            rowShas.insert(b.sha256);
        for (auto const& name : VersionFileStorage::knownBlobShas()) {
            if (rowShas.contains(name) || writtenSince(VersionFileStorage::blobPath(name), start))
                continue;
            if (VersionFileStorage::isDigest(name)) {
                // Checked again under the digest's lock: a commit may just have adopted the file.
                auto guard = co_await DigestLocks::lock(name);
                if (need(co_await m_db.blobBySha(name)))
                    continue;
            }
            QFile::remove(VersionFileStorage::blobPath(name));
            ++removed;
        }
        // One job recounts every blob from the versions, drops the rows nothing names and
        // corrects the other counts; no commit can land between the count and the fix.
        auto recount = [](Connection& db) -> DbResult<QStringList> {
            return db.transaction([&]() -> DbResult<QStringList> {
                auto counted = db.select(QStringLiteral("SELECT blob_sha AS sha, COUNT(*) AS n FROM document_versions "
                                                        "WHERE blob_sha <> '' GROUP BY blob_sha"));
                if (!counted)
                    return std::unexpected(counted.error());
                QHash<QString, qint64> references;
                for (auto const& row : *counted) {
                    auto sha = row.value(u"sha");
                    auto n = row.value(u"n");
                    if (sha && n && std::holds_alternative<QString>(*sha) && std::holds_alternative<qint64>(*n))
                        references.insert(std::get<QString>(*sha), std::get<qint64>(*n));
                }
                auto rows = queries::allBlobs(db);
                if (!rows)
                    return std::unexpected(rows.error());
                QStringList unreferenced;
                for (auto const& b : *rows) {
                    qint64 const count = references.value(b.sha256, 0);
                    if (count == 0) {
                        if (auto done = deleteRows<SnapshotBlob>(db, QStringLiteral("sha256 = ?"), { b.sha256 }); !done)
                            return std::unexpected(done.error());
                        unreferenced << b.sha256;
                    } else if (count != b.refCount) {
                        if (auto done = queries::setBlobRefCount(db, b.sha256, count); !done)
                            return std::unexpected(done.error());
                    }
                }
                return unreferenced;
            });
        };
        QStringList const unreferenced = co_await run(std::move(recount));
        for (auto const& sha : unreferenced) {
            // A commit of the same content may have taken the digest again since; its file
            // stays then.
            auto guard = co_await DigestLocks::lock(sha);
            auto row = need(co_await m_db.blobBySha(sha));
            if (!row)
                VersionFileStorage::deleteBlob(sha);
            // The row went in the recount either way.
            ++removed;
        }
    } catch (...) {
        co_return 0;
    }
    co_return removed;
}

QCoro::Task<int> VersionStore::mergeDuplicateDocuments()
{
    auto documents = need(co_await m_db.allTrackedDocuments());
    QStringList order;
    QHash<QString, std::vector<TrackedDocument>> groups;
    for (auto& d : documents) {
        if (!d.currentPath || d.currentPath->trimmed().isEmpty())
            continue;
        QString const key = normalizePath(d.currentPath->trimmed());
        if (!groups.contains(key))
            order << key;
        groups[key].push_back(std::move(d));
    }
    int merged = 0;
    for (auto const& key : order) {
        auto group = groups[key];
        if (group.size() < 2)
            continue;
        QSet<QString> owners;
        for (auto const& d : group)
            if (d.userId && !d.userId->trimmed().isEmpty())
                owners.insert(d.userId->trimmed());
        if (owners.size() > 1)
            continue;
        auto hasOwner = [](TrackedDocument const& d) { return d.userId && !d.userId->trimmed().isEmpty(); };
        std::vector<TrackedDocument> ranked = group;
        std::stable_sort(ranked.begin(), ranked.end(), [&](TrackedDocument const& a, TrackedDocument const& b) {
            if (hasOwner(a) != hasOwner(b))
                return hasOwner(a);
            if (a.missingAt.has_value() != b.missingAt.has_value())
                return !a.missingAt.has_value();
            return a.updatedAt > b.updatedAt;
        });
        TrackedDocument const survivor = ranked.front();
        QStringList others;
        QDateTime latest = group.front().updatedAt;
        bool allMissing = true;
        for (auto const& d : group) {
            if (d.id != survivor.id)
                others << d.id;
            latest = std::max(latest, d.updatedAt);
            allMissing = allMissing && d.missingAt.has_value();
        }
        if (others.isEmpty())
            continue;
        QString const path = normalizePath(survivor.currentPath->trimmed());
        TrackedDocumentsCompanion values;
        values.set(&TrackedDocument::name, lastSegmentOr(path))
            .set(&TrackedDocument::mime, mimeOf(path))
            .set(&TrackedDocument::ext, extOf(path))
            .set(&TrackedDocument::currentPath, std::optional<QString>(path))
            .set(&TrackedDocument::updatedAt, latest);
        if (!allMissing)
            values.set(&TrackedDocument::missingAt, std::nullopt);
        QString const survivorId = survivor.id;
        auto job2 = [=](Connection& db) {
            return db.transaction([&]() -> DbResult<void> {
                for (auto const& other : others) {
                    DocumentVersionsCompanion move;
                    move.set(&DocumentVersion::documentId, survivorId);
                    if (auto done = updateRows(db, move, QStringLiteral("document_id = ?"), { other }); !done)
                        return std::unexpected(done.error());
                    if (auto done = deleteRows<TrackedDocument>(db, QStringLiteral("id = ?"), { other }); !done)
                        return std::unexpected(done.error());
                }
                if (auto done = updateRows(db, values, QStringLiteral("id = ?"), { survivorId }); !done)
                    return std::unexpected(done.error());
                return {};
            });
        };
        co_await run(std::move(job2));
        merged += static_cast<int>(others.size());
    }
    co_return merged;
}

QCoro::Task<void> VersionStore::deleteDocument(QString documentId)
{
    auto versions = need(co_await m_db.documentVersionsFor(documentId));
    for (auto const& v : versions)
        co_await deleteVersionRow(v);
    co_await deleteDocumentRow(documentId);
    VersionFileStorage::deleteDocumentDir(documentId);
}

QCoro::Task<void> VersionStore::deleteDocumentRow(QString documentId)
{
    // Deleting the row would cascade to versions recorded since they were read, without
    // releasing their content; so the row goes only in a job that finds no version left,
    // and any late version is removed (and released) first.
    for (;;) {
        auto job = [documentId](Connection& db) -> DbResult<std::vector<DocumentVersion>> {
            return db.transaction([&]() -> DbResult<std::vector<DocumentVersion>> {
                auto left = queries::documentVersionsFor(db, documentId);
                if (!left || !left->empty())
                    return left;
                if (auto done = deleteRows<TrackedDocument>(db, QStringLiteral("id = ?"), { documentId }); !done)
                    return std::unexpected(done.error());
                return left;
            });
        };
        auto left = co_await run(std::move(job));
        if (left.empty())
            co_return;
        for (auto const& v : left)
            co_await deleteVersionRow(v);
    }
}

QCoro::Task<int> VersionStore::clearScanOnlyDocuments()
{
    auto ids = need(co_await m_db.scanOnlyDocumentIds());
    for (auto const& id : ids)
        co_await deleteDocument(id);
    co_return static_cast<int>(ids.size());
}

QCoro::Task<void> VersionStore::clearAllHistory()
{
    auto documents = need(co_await m_db.allTrackedDocuments());
    auto versions = need(co_await m_db.allDocumentVersions());
    for (auto const& v : versions)
        if (v.blobSha.isEmpty())
            VersionFileStorage::deleteVersionBytes(v.filePath);
    auto blobs = need(co_await m_db.allBlobs());
    auto job4 = [](Connection& db) {
        return db.transaction([&]() -> DbResult<void> {
            if (auto done = deleteRows<DocumentVersion>(db, QStringLiteral("1"), {}); !done)
                return std::unexpected(done.error());
            if (auto done = deleteRows<TrackedDocument>(db, QStringLiteral("1"), {}); !done)
                return std::unexpected(done.error());
            if (auto done = deleteRows<SnapshotBlob>(db, QStringLiteral("1"), {}); !done)
                return std::unexpected(done.error());
            return {};
        });
    };
    co_await run(std::move(job4));
    for (auto const& b : blobs)
        VersionFileStorage::deleteBlob(b.sha256);
    for (auto const& d : documents)
        VersionFileStorage::deleteDocumentDir(d.id);
}

QCoro::Task<void> runStartupMaintenance(AppDatabase& db)
{
    async::SharedPromise<void> done;
    auto previous = maintenanceGate();
    setMaintenanceGate(done.future());
    try {
        co_await previous;
    } catch (...) {
    }
    try {
        VersionFileStorage::removeStaleTemporaryFiles();
        VersionStore store(db);
        co_await store.mergeDuplicateDocuments();
        co_await store.collectOrphans();
    } catch (...) {
        // Maintenance is best effort; the next start tries again.
    }
    done.setValue();
}

} // namespace tessarin::versioning
