#pragma once

// Synchronous note, bookmark, collection and follow queries; they run on the database
// worker, alone or inside a caller's transaction.

#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/tables/tables_bookmarks.h"
#include "app/core/storage/tables/tables_collections.h"
#include "app/core/storage/tables/tables_notes.h"

#include <QSet>

namespace tessarin::storage::queries {

DbResult<std::vector<LocalRegulationNote>> regulationNotesFor(Connection& db, QString const& regulationId);
DbResult<std::vector<LocalTopicNote>> topicNotesFor(Connection& db, QString const& topicId);
DbResult<QSet<QString>> bakedNoteIdsForFile(Connection& db, QString const& fileHash);
DbResult<void> markNotesBaked(Connection& db, QStringList const& noteIds, QString const& fileHash);
// Rows of one table; the table is one of the schema's own names.
DbResult<qint64> countRows(Connection& db, QString const& table);

} // namespace tessarin::storage::queries
