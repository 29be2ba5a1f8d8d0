#pragma once

// The current schema: its version, its tables in order, its indexes and the checks that
// look at what a file already holds.

#include "app/core/storage/database/connection.h"
#include "app/core/storage/database/table_info.h"

#include <QLoggingCategory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcStorage)

namespace tessarin::storage {

inline constexpr int currentSchemaVersion = 19;

// The 19 tables in declared order: the order of creation and of clearing.
std::vector<TableInfo const*> const& allTables();
TableInfo const* tableNamed(QStringView sqlName);

// Creates every table of a new file, then its indexes.
DbResult<void> createSchema(Connection& db);
// Creates every index the current schema has, where it is missing. The unique index on
// workspaces is left out (and logged) while duplicate rows would make it fail.
DbResult<void> ensureIndexes(Connection& db);
DbResult<void> ensureVersionIndexes(Connection& db);

DbResult<bool> tableExists(Connection& db, QString const& table);
DbResult<bool> columnExists(Connection& db, QString const& table, QString const& column);

// The names of every index the current schema ends with.
std::vector<QString> const& schemaIndexNames();

} // namespace tessarin::storage
