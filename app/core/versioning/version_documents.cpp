#include "app/core/versioning/file_types.h"
#include "app/core/versioning/hashing.h"
#include "app/core/versioning/path_rules.h"
#include "app/core/versioning/store_internal.h"

#include <QFileInfo>

namespace tessarin::versioning {

using namespace storage;

namespace {

    // How many alternative ids are tried for one path before giving up.
    constexpr int maxIdSalts = 1000;
    // How often a lookup starts over when the row it wrote is removed before it is read back.
    constexpr int maxLookupRounds = 8;

    bool livesElsewhere(TrackedDocument const& document, QString const& path)
    {
        if (!document.currentPath || document.currentPath->trimmed().isEmpty())
            return false;
        if (normalizePath(document.currentPath->trimmed()) == normalizePath(path))
            return false;
        return QFileInfo::exists(*document.currentPath);
    }

} // namespace

QCoro::Task<TrackedDocument> VersionStore::ensureDocument(std::optional<QString> path, QString name, UserId userId)
{
    QString const trimmedName = name.trimmed();
    bool const hasPath = path.has_value();
    QString const key = hasPath ? path->trimmed() : trimmedName;

    // A row written here can be gone by the time it is read back (history cleared, or the
    // document deleted, while this lookup waited on the database); the lookup then simply
    // starts over rather than answering a document that no longer exists.
    for (int round = 0; round < maxLookupRounds; ++round) {
        auto found = need(co_await m_db.trackedDocumentByCurrentPath(key, userId));
        if (!found && userId) {
            if (auto ownerless = need(co_await m_db.trackedDocumentByCurrentPath(key, std::nullopt))) {
                TrackedDocumentsCompanion claim;
                claim.set(&TrackedDocument::userId, userId);
                QString const id = ownerless->id;
                auto job1 = [=](Connection& db) { return updateRows(db, claim, QStringLiteral("id = ?"), { id }); };
                co_await run(std::move(job1));
                found = need(co_await m_db.trackedDocumentById(id));
            }
        }

        if (found) {
            if (!hasPath || *path == found->currentPath)
                co_return *found;
            QDateTime const now = m_db.now();
            TrackedDocumentsCompanion values;
            values.set(&TrackedDocument::name, lastSegmentOr(*path))
                .set(&TrackedDocument::currentPath, path)
                .set(&TrackedDocument::updatedAt, now);
            QString const id = found->id;
            auto job2 = [=](Connection& db) { return updateRows(db, values, QStringLiteral("id = ?"), { id }); };
            co_await run(std::move(job2));
            if (auto reread = need(co_await m_db.trackedDocumentById(id)))
                co_return *reread;
            continue;
        }

        QString const idPath = hasPath && !path->trimmed().isEmpty() ? path->trimmed() : trimmedName;
        QString const baseSalt = userId ? QStringLiteral("user:") + *userId : QString();
        bool vanished = false;
        for (int attempt = 1; attempt <= maxIdSalts && !vanished; ++attempt) {
            // The id rule keeps only the low byte of each UTF-16 unit, so different paths can
            // share an id. A document that still lives at another existing path is never
            // re-pointed (that would move one file's history onto another); the new path gets
            // its own id under a numbered salt instead.
            QString const salt = attempt == 1 ? baseSalt : baseSalt + QStringLiteral("#") + QString::number(attempt);
            QString const id = documentIdFor(idPath, salt);
            auto existing = need(co_await m_db.trackedDocumentById(id));
            if (!existing) {
                QDateTime const now = m_db.now();
                TrackedDocumentsCompanion row;
                row.set(&TrackedDocument::id, id)
                    .set(&TrackedDocument::name, lastSegmentOr(idPath))
                    .set(&TrackedDocument::mime, mimeOf(idPath))
                    .set(&TrackedDocument::ext, extOf(idPath))
                    .set(&TrackedDocument::currentPath, std::optional<QString>(hasPath ? *path : trimmedName))
                    .set(&TrackedDocument::userId, userId)
                    .set(&TrackedDocument::createdAt, now)
                    .set(&TrackedDocument::updatedAt, now);
                auto job3 = [=](Connection& db) { return insertRow(db, row, InsertMode::OrIgnore); };
                co_await run(std::move(job3));
                if (auto reread = need(co_await m_db.trackedDocumentById(id)))
                    co_return *reread;
                vanished = true;
                continue;
            }
            if (!hasPath || *path == existing->currentPath)
                co_return *existing;
            if (existing->userId != userId || livesElsewhere(*existing, *path))
                continue;
            TrackedDocumentsCompanion values;
            values.set(&TrackedDocument::currentPath, path).set(&TrackedDocument::updatedAt, m_db.now());
            auto job4 = [=](Connection& db) { return updateRows(db, values, QStringLiteral("id = ?"), { id }); };
            co_await run(std::move(job4));
            if (auto reread = need(co_await m_db.trackedDocumentById(id)))
                co_return *reread;
            vanished = true;
        }
        if (!vanished)
            throw VersionStoreError(QStringLiteral("No free document id for %1").arg(idPath));
    }
    throw VersionStoreError(
        QStringLiteral("The tracked document for %1 kept disappearing while it was recorded").arg(key));
}

} // namespace tessarin::versioning
