#pragma once

// Small pieces shared by the queries: user filters, id lists and their chunks, and
// scalar reads.

#include "app/core/storage/database/connection.h"
#include "app/core/storage/database/sql_value.h"
#include "app/core/storage/database/storage_error.h"

#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessarin::storage {

using UserId = std::optional<QString>;

// "user_id = ?" for a given user (adding the id to params), "user_id IS NULL" for none.
QString userFilter(
    UserId const& userId, std::vector<SqlValue>& params, QString const& column = QStringLiteral("user_id"));

// Ids as callers pass them: trimmed, empty ones dropped, repeats dropped in first-seen order.
QStringList cleanIds(QStringList const& ids);

// "?, ?, ?" for n values.
QString placeholders(qsizetype n);

// The first column of the first row as an integer; a missing result reads as 0.
DbResult<qint64> scalarInteger(Connection& db, QString const& sql, std::vector<SqlValue> const& params = {});

// Runs a delete or update of ids in chunks small enough for SQLite's parameter limit.
DbResult<int> forIdChunks(Connection& db, QStringList const& ids,
    std::function<DbResult<int>(QString const& marks, std::vector<SqlValue> params)> fn);

} // namespace tessarin::storage
