#include "app/core/storage/database/app_database.h"

namespace tessarin::storage {

namespace {
    QSet<QString> const versionTable { QStringLiteral("document_versions") };
}

QCoro::Task<DbResult<std::optional<SnapshotBlob>>> AppDatabase::blobBySha(QString sha)
{
    return run([=](Connection& db) { return queries::blobBySha(db, sha); });
}

QCoro::Task<DbResult<void>> AppDatabase::insertBlob(SnapshotBlobsCompanion row)
{
    return run([=](Connection& db) { return queries::insertBlob(db, row); });
}

QCoro::Task<DbResult<void>> AppDatabase::incrementBlobRef(QString sha)
{
    return run([=](Connection& db) { return queries::incrementBlobRef(db, sha); });
}

QCoro::Task<DbResult<qint64>> AppDatabase::decrementBlobRef(QString sha)
{
    return run([=](Connection& db) { return queries::decrementBlobRef(db, sha); });
}

QCoro::Task<DbResult<void>> AppDatabase::setBlobRefCount(QString sha, qint64 count)
{
    return run([=](Connection& db) { return queries::setBlobRefCount(db, sha, count); });
}

QCoro::Task<DbResult<void>> AppDatabase::deleteBlobRow(QString sha)
{
    return run([=](Connection& db) { return queries::deleteBlobRow(db, sha); });
}

QCoro::Task<DbResult<std::vector<SnapshotBlob>>> AppDatabase::allBlobs()
{
    return run([](Connection& db) { return queries::allBlobs(db); });
}

QCoro::Task<DbResult<qint64>> AppDatabase::totalBlobBytes()
{
    return run([](Connection& db) { return queries::totalBlobBytes(db); });
}

QCoro::Task<DbResult<std::optional<TrackedDocument>>> AppDatabase::trackedDocumentById(QString id)
{
    return run([=](Connection& db) { return queries::trackedDocumentById(db, id); });
}

QCoro::Task<DbResult<std::optional<TrackedDocument>>> AppDatabase::trackedDocumentByCurrentPath(
    QString path, UserId userId)
{
    return run([=](Connection& db) { return queries::trackedDocumentByCurrentPath(db, path, userId); });
}

QCoro::Task<DbResult<std::vector<TrackedDocument>>> AppDatabase::allTrackedDocuments()
{
    return run([](Connection& db) { return queries::allTrackedDocuments(db); });
}

WatchHandle AppDatabase::watchTrackedDocuments(UserId userId, Listener<std::vector<TrackedDocument>> listener)
{
    return watch<std::vector<TrackedDocument>>(
        { QStringLiteral("tracked_documents") },
        [=](Connection& db) { return queries::trackedDocumentsFor(db, userId); }, std::move(listener));
}

QCoro::Task<DbResult<void>> AppDatabase::markTrackedDocumentMissing(QString id)
{
    return run([=, now = now()](Connection& db) { return queries::markTrackedDocumentMissing(db, id, now); });
}

QCoro::Task<DbResult<void>> AppDatabase::clearTrackedDocumentMissing(QString id)
{
    return run([=](Connection& db) { return queries::clearTrackedDocumentMissing(db, id); });
}

QCoro::Task<DbResult<QStringList>> AppDatabase::scanOnlyDocumentIds()
{
    return run([](Connection& db) { return queries::scanOnlyDocumentIds(db); });
}

QCoro::Task<DbResult<qint64>> AppDatabase::scanOnlyDocumentCount()
{
    return run([](Connection& db) { return queries::scanOnlyDocumentCount(db); });
}

QCoro::Task<DbResult<std::vector<DocumentVersion>>> AppDatabase::documentVersionsFor(QString documentId)
{
    return run([=](Connection& db) { return queries::documentVersionsFor(db, documentId); });
}

WatchHandle AppDatabase::watchDocumentVersions(QString documentId, Listener<std::vector<DocumentVersion>> listener)
{
    return watch<std::vector<DocumentVersion>>(
        versionTable, [=](Connection& db) { return queries::documentVersionsFor(db, documentId); },
        std::move(listener));
}

QCoro::Task<DbResult<std::vector<DocumentVersion>>> AppDatabase::allDocumentVersions()
{
    return run([](Connection& db) { return queries::allDocumentVersions(db); });
}

QCoro::Task<DbResult<std::vector<DocumentVersion>>> AppDatabase::documentVersionsForMessage(
    QString sessionId, QString messageId)
{
    return run([=](Connection& db) { return queries::documentVersionsForMessage(db, sessionId, messageId); });
}

WatchHandle AppDatabase::watchDocumentVersionsForMessage(
    QString sessionId, QString messageId, Listener<std::vector<DocumentVersion>> listener)
{
    return watch<std::vector<DocumentVersion>>(
        versionTable, [=](Connection& db) { return queries::documentVersionsForMessage(db, sessionId, messageId); },
        std::move(listener));
}

QCoro::Task<DbResult<qint64>> AppDatabase::totalVersionBytes()
{
    return run([](Connection& db) { return queries::totalVersionBytes(db); });
}

WatchHandle AppDatabase::watchNotableDocumentIds(Listener<QSet<QString>> listener)
{
    return watch<QSet<QString>>(
        versionTable, [](Connection& db) { return queries::notableDocumentIds(db); }, std::move(listener));
}

} // namespace tessarin::storage
