#include "app/core/storage/queries/queries_notes.h"

#include "app/core/storage/database/schema.h"
#include "app/platform/errors/try.h"

namespace tessarin::storage::queries {

DbResult<std::vector<LocalRegulationNote>> regulationNotesFor(Connection& db, QString const& regulationId)
{
    return selectRows<LocalRegulationNote>(
        db, QStringLiteral("WHERE regulation_id = ? ORDER BY updated_at DESC"), { regulationId });
}

DbResult<std::vector<LocalTopicNote>> topicNotesFor(Connection& db, QString const& topicId)
{
    return selectRows<LocalTopicNote>(db, QStringLiteral("WHERE topic_id = ? ORDER BY updated_at DESC"), { topicId });
}

DbResult<QSet<QString>> bakedNoteIdsForFile(Connection& db, QString const& fileHash)
{
    if (fileHash.isEmpty())
        return QSet<QString> {};
    auto rows = TRY(selectRows<LocalNoteBake>(db, QStringLiteral("WHERE file_hash = ?"), { fileHash }));
    QSet<QString> ids;
    for (auto const& r : rows)
        ids.insert(r.noteId);
    return ids;
}

DbResult<void> markNotesBaked(Connection& db, QStringList const& noteIds, QString const& fileHash)
{
    if (fileHash.isEmpty())
        return {};
    QStringList ids;
    for (auto const& id : noteIds)
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    if (ids.isEmpty())
        return {};
    return db.transaction([&]() -> DbResult<void> {
        for (auto const& id : ids)
            TRY(insertRow(db, LocalNoteBakesCompanion::insert(id, fileHash), InsertMode::OrIgnore));
        return {};
    });
}

DbResult<qint64> countRows(Connection& db, QString const& table)
{
    if (!tableNamed(table))
        return storageFailure(StorageErrorKind::InvalidData, QStringLiteral("Unknown table %1").arg(table));
    return scalarInteger(db, QStringLiteral("SELECT COUNT(*) AS n FROM ") + quoteIdentifier(table));
}

} // namespace tessarin::storage::queries
