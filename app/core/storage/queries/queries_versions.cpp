#include "app/core/storage/queries/queries_versions.h"
#include "app/platform/errors/try.h"

namespace tessarin::storage::queries {

namespace {

    QString const scanOnlyCondition
        = QStringLiteral("FROM tracked_documents d WHERE EXISTS (SELECT 1 FROM document_versions v   WHERE "
                         "v.document_id = d.id) AND NOT EXISTS "
                         "(SELECT 1 FROM document_versions n   WHERE n.document_id = d.id   AND NOT (n.author = "
                         "'system' AND COALESCE(n.tool_name, '') = 'bash'))");

    QSet<QString> const blobTable { QStringLiteral("snapshot_blobs") };

    DbResult<void> discard(DbResult<int> const& done)
    {
        TRY(done);
        return {};
    }

    QStringList idColumn(DbResult<std::vector<ResultRow>> const& rows)
    {
        QStringList ids;
        for (auto const& row : *rows)
            if (auto id = row.value(u"id"); id && std::holds_alternative<QString>(*id))
                ids << std::get<QString>(*id);
        return ids;
    }

} // namespace

DbResult<std::optional<SnapshotBlob>> blobBySha(Connection& db, QString const& sha)
{
    return selectOne<SnapshotBlob>(db, QStringLiteral("WHERE sha256 = ?"), { sha });
}

DbResult<void> insertBlob(Connection& db, Companion<SnapshotBlob> const& row)
{
    return discard(insertRow(db, row, InsertMode::OrIgnore));
}

DbResult<void> incrementBlobRef(Connection& db, QString const& sha)
{
    return discard(db.execute(
        QStringLiteral("UPDATE snapshot_blobs SET ref_count = ref_count + 1 WHERE sha256 = ?"), { sha }, blobTable));
}

DbResult<qint64> decrementBlobRef(Connection& db, QString const& sha)
{
    TRY(db.execute(
        QStringLiteral("UPDATE snapshot_blobs SET ref_count = ref_count - 1 WHERE sha256 = ?"), { sha }, blobTable));
    auto row = TRY(blobBySha(db, sha));
    return row ? row->refCount : 0;
}

DbResult<void> setBlobRefCount(Connection& db, QString const& sha, qint64 count)
{
    SnapshotBlobsCompanion values;
    values.set(&SnapshotBlob::refCount, count);
    return discard(updateRows(db, values, QStringLiteral("sha256 = ?"), { sha }));
}

DbResult<void> deleteBlobRow(Connection& db, QString const& sha)
{
    return discard(deleteRows<SnapshotBlob>(db, QStringLiteral("sha256 = ?"), { sha }));
}

DbResult<std::vector<SnapshotBlob>> allBlobs(Connection& db) { return selectRows<SnapshotBlob>(db); }

DbResult<qint64> totalBlobBytes(Connection& db)
{
    return scalarInteger(
        db, QStringLiteral("SELECT COALESCE(SUM(size_bytes), 0) FROM snapshot_blobs WHERE ref_count > 0"));
}

DbResult<std::optional<TrackedDocument>> trackedDocumentById(Connection& db, QString const& id)
{
    return selectOne<TrackedDocument>(db, QStringLiteral("WHERE id = ?"), { id });
}

DbResult<std::optional<TrackedDocument>> trackedDocumentByCurrentPath(
    Connection& db, QString const& path, UserId const& userId)
{
    std::vector<SqlValue> params { path };
    QString const where
        = QStringLiteral("WHERE current_path = ? AND ") + userFilter(userId, params) + QStringLiteral(" LIMIT 1");
    return selectOne<TrackedDocument>(db, where, params);
}

DbResult<std::vector<TrackedDocument>> allTrackedDocuments(Connection& db) { return selectRows<TrackedDocument>(db); }

DbResult<std::vector<TrackedDocument>> trackedDocumentsFor(Connection& db, UserId const& userId)
{
    std::vector<SqlValue> params;
    QString const where
        = QStringLiteral("WHERE ") + userFilter(userId, params) + QStringLiteral(" ORDER BY updated_at DESC");
    return selectRows<TrackedDocument>(db, where, params);
}

DbResult<void> markTrackedDocumentMissing(Connection& db, QString const& id, QDateTime const& now)
{
    TrackedDocumentsCompanion values;
    values.set(&TrackedDocument::missingAt, now).set(&TrackedDocument::updatedAt, now);
    return discard(updateRows(db, values, QStringLiteral("id = ?"), { id }));
}

DbResult<void> clearTrackedDocumentMissing(Connection& db, QString const& id)
{
    TrackedDocumentsCompanion values;
    values.set(&TrackedDocument::missingAt, std::nullopt);
    return discard(updateRows(db, values, QStringLiteral("id = ?"), { id }));
}

DbResult<QStringList> scanOnlyDocumentIds(Connection& db)
{
    auto rows = TRY(db.select(QStringLiteral("SELECT d.id AS id ") + scanOnlyCondition));
    return idColumn(rows);
}

DbResult<qint64> scanOnlyDocumentCount(Connection& db)
{
    return scalarInteger(db, QStringLiteral("SELECT COUNT(*) AS n ") + scanOnlyCondition);
}

DbResult<std::vector<DocumentVersion>> documentVersionsFor(Connection& db, QString const& documentId)
{
    return selectRows<DocumentVersion>(
        db, QStringLiteral("WHERE document_id = ? ORDER BY created_at DESC, rowid DESC"), { documentId });
}

DbResult<std::vector<DocumentVersion>> allDocumentVersions(Connection& db)
{
    return selectRows<DocumentVersion>(db, QStringLiteral("ORDER BY created_at DESC, rowid DESC"));
}

DbResult<std::vector<DocumentVersion>> documentVersionsForMessage(
    Connection& db, QString const& sessionId, QString const& messageId)
{
    return selectRows<DocumentVersion>(db,
        QStringLiteral("WHERE session_id = ? AND message_id = ? ORDER BY created_at ASC, rowid ASC"),
        { sessionId, messageId });
}

DbResult<qint64> totalVersionBytes(Connection& db)
{
    return scalarInteger(db, QStringLiteral("SELECT COALESCE(SUM(size_bytes), 0) FROM document_versions"));
}

DbResult<QSet<QString>> notableDocumentIds(Connection& db)
{
    auto rows
        = TRY(db.select(QStringLiteral("SELECT DISTINCT document_id AS id FROM document_versions WHERE NOT (author = "
                                       "? AND COALESCE(tool_name, '') = ?)"),
            { QStringLiteral("system"), QStringLiteral("bash") }));
    auto ids = idColumn(rows);
    return QSet<QString>(ids.begin(), ids.end());
}

} // namespace tessarin::storage::queries
