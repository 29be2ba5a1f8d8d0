#pragma once

// One SQLite connection: statements with bound values, result rows read by label,
// transactions with savepoints, and the record of tables written for the watches.

#include "app/core/storage/database/sql_value.h"
#include "app/core/storage/database/storage_error.h"

#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace SQLite {
class Database;
}

namespace tessarin::storage {

// One result row: every column's label with its value, so rows are read by name. The rows
// of one result share their labels.
class ResultRow {
public:
    using Labels = std::shared_ptr<std::vector<QString> const>;

    explicit ResultRow(Labels labels = std::make_shared<std::vector<QString> const>())
        : m_labels(std::move(labels))
    {
        m_values.reserve(m_labels->size());
    }
    std::optional<SqlValue> value(QStringView label) const;
    // The position of a label, or -1.
    int indexOf(QStringView label) const;
    void append(SqlValue value) { m_values.push_back(std::move(value)); }
    std::size_t size() const { return m_values.size(); }
    SqlValue const* cell(std::size_t index) const { return index < m_values.size() ? &m_values[index] : nullptr; }
    Labels const& labels() const { return m_labels; }

private:
    Labels m_labels;
    std::vector<SqlValue> m_values;
};

// The one SQLite connection. It lives on the database worker and is used by one job at a
// time, so it needs no locking of its own. Every statement it runs records the tables it
// wrote (the caller's declaration plus SQLite's update hook, which also reports rows that
// foreign-key cascades changed) so that watched queries know when to run again.
class Connection {
public:
    explicit Connection(QString const& path);
    ~Connection();
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;

    // Runs a statement that returns no rows; answers the number of rows it changed.
    DbResult<int> execute(
        QString const& sql, std::vector<SqlValue> const& params = {}, QSet<QString> const& writes = {});
    DbResult<std::vector<ResultRow>> select(QString const& sql, std::vector<SqlValue> const& params = {});
    // Runs a script of statements without parameters (schema work).
    DbResult<void> executeScript(QString const& sql);

    // Runs fn inside one transaction: committed when fn succeeds, rolled back otherwise.
    // Inside another transaction it becomes a savepoint, so the synchronous queries can be
    // composed into a caller's transaction.
    template <class F> auto transaction(F&& fn) -> decltype(fn())
    {
        bool const nested = inTransaction();
        QString const savepoint = QStringLiteral("tessarin_sp_%1").arg(++m_savepointDepth);
        auto leave = [&] { --m_savepointDepth; };
        if (auto begun
            = executeScript(nested ? QStringLiteral("SAVEPOINT ") + savepoint : QStringLiteral("BEGIN IMMEDIATE"));
            !begun) {
            leave();
            return std::unexpected(begun.error());
        }
        auto rollback = [&] {
            (void)executeScript(nested
                    ? QStringLiteral("ROLLBACK TO ") + savepoint + QStringLiteral("; RELEASE ") + savepoint
                    : QStringLiteral("ROLLBACK"));
        };
        // A job that throws must not leave the transaction open: every later statement would
        // then run inside it and be lost when the connection closes.
        auto result = [&]() -> decltype(fn()) {
            try {
                return fn();
            } catch (...) {
                rollback();
                leave();
                throw;
            }
        }();
        if (!result) {
            rollback();
            leave();
            return result;
        }
        if (auto committed = executeScript(nested ? QStringLiteral("RELEASE ") + savepoint : QStringLiteral("COMMIT"));
            !committed) {
            rollback();
            leave();
            return std::unexpected(committed.error());
        }
        leave();
        return result;
    }

    // Rolls back whatever transaction is still open (a job that began one and failed without
    // ending it), so the next job starts on committed state.
    void rollbackOpenTransaction();

    QSet<QString> takeWrittenTables();
    void noteWritten(QString const& table) { m_written.insert(table); }
    bool inTransaction() const;
    SQLite::Database& raw() { return *m_db; }

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

    DbResult<sqlite3_stmt*> prepare(QString const& sql, std::vector<SqlValue> const& params);
    StorageError lastError() const;

    std::unique_ptr<SQLite::Database> m_db;
    std::unordered_map<QString, StatementPtr> m_cache;
    QSet<QString> m_written;
    int m_savepointDepth = 0;
};

} // namespace tessarin::storage
