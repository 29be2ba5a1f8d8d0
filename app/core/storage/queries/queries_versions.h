#pragma once

// Synchronous version-store queries: blobs, tracked documents and versions.

#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/tables/tables_versions.h"

#include <QSet>

namespace tessarin::storage::queries {

DbResult<std::optional<SnapshotBlob>> blobBySha(Connection& db, QString const& sha);
DbResult<void> insertBlob(Connection& db, Companion<SnapshotBlob> const& row);
DbResult<void> incrementBlobRef(Connection& db, QString const& sha);
DbResult<qint64> decrementBlobRef(Connection& db, QString const& sha);
DbResult<void> setBlobRefCount(Connection& db, QString const& sha, qint64 count);
DbResult<void> deleteBlobRow(Connection& db, QString const& sha);
DbResult<std::vector<SnapshotBlob>> allBlobs(Connection& db);
DbResult<qint64> totalBlobBytes(Connection& db);

DbResult<std::optional<TrackedDocument>> trackedDocumentById(Connection& db, QString const& id);
DbResult<std::optional<TrackedDocument>> trackedDocumentByCurrentPath(
    Connection& db, QString const& path, UserId const& userId);
DbResult<std::vector<TrackedDocument>> allTrackedDocuments(Connection& db);
DbResult<std::vector<TrackedDocument>> trackedDocumentsFor(Connection& db, UserId const& userId);
DbResult<void> markTrackedDocumentMissing(Connection& db, QString const& id, QDateTime const& now);
DbResult<void> clearTrackedDocumentMissing(Connection& db, QString const& id);
DbResult<QStringList> scanOnlyDocumentIds(Connection& db);
DbResult<qint64> scanOnlyDocumentCount(Connection& db);

DbResult<std::vector<DocumentVersion>> documentVersionsFor(Connection& db, QString const& documentId);
DbResult<std::vector<DocumentVersion>> allDocumentVersions(Connection& db);
DbResult<std::vector<DocumentVersion>> documentVersionsForMessage(
    Connection& db, QString const& sessionId, QString const& messageId);
DbResult<qint64> totalVersionBytes(Connection& db);
DbResult<QSet<QString>> notableDocumentIds(Connection& db);

} // namespace tessarin::storage::queries
