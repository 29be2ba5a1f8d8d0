#include "app/core/storage/database/connection.h"
#include "app/platform/errors/try.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace tessarin::storage {

namespace {

    // Prepared statements are kept for reuse; a cap keeps generated statements (IN lists of
    // varying length) from growing the cache without bound.
    constexpr std::size_t statementCacheLimit = 256;
    constexpr int busyTimeoutMs = 5000;

    StorageError sqliteError(std::exception const& e)
    {
        return StorageError { StorageErrorKind::Sqlite, QString::fromUtf8(e.what()) };
    }

    void updateHook(void* context, int, char const*, char const* table, sqlite3_int64)
    {
        static_cast<Connection*>(context)->noteWritten(QString::fromUtf8(table));
    }

} // namespace

int ResultRow::indexOf(QStringView label) const
{
    auto const& labels = *m_labels;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == label)
            return int(i);
    return -1;
}

std::optional<SqlValue> ResultRow::value(QStringView label) const
{
    int const i = indexOf(label);
    if (i < 0 || std::size_t(i) >= m_values.size())
        return std::nullopt;
    return m_values[i];
}

void Connection::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Connection::Connection(QString const& path)
    : m_db(std::make_unique<SQLite::Database>(
        path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX))
{
    m_db->setBusyTimeout(busyTimeoutMs);
    sqlite3_update_hook(m_db->getHandle(), &updateHook, this);
}

Connection::~Connection()
{
    m_cache.clear();
    if (m_db)
        sqlite3_update_hook(m_db->getHandle(), nullptr, nullptr);
}

StorageError Connection::lastError() const
{
    return StorageError { StorageErrorKind::Sqlite, QString::fromUtf8(sqlite3_errmsg(m_db->getHandle())) };
}

DbResult<sqlite3_stmt*> Connection::prepare(QString const& sql, std::vector<SqlValue> const& params)
{
    sqlite3_stmt* statement = nullptr;
    if (auto it = m_cache.find(sql); it != m_cache.end()) {
        statement = it->second.get();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else {
        QByteArray const text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db->getHandle(), text.constData(), int(text.size()), &statement, nullptr)
            != SQLITE_OK) {
            auto error = lastError();
            sqlite3_finalize(statement);
            return std::unexpected(error);
        }
        if (!statement)
            return storageFailure(StorageErrorKind::Sqlite, QStringLiteral("Empty statement"));
        if (m_cache.size() >= statementCacheLimit)
            m_cache.clear();
        m_cache.emplace(sql, StatementPtr(statement));
    }
    int index = 1;
    for (auto const& p : params) {
        int rc = SQLITE_OK;
        if (auto const* i = std::get_if<qint64>(&p))
            rc = sqlite3_bind_int64(statement, index, *i);
        else if (auto const* d = std::get_if<double>(&p))
            rc = sqlite3_bind_double(statement, index, *d);
        else if (auto const* s = std::get_if<QString>(&p)) {
            QByteArray const utf8 = s->toUtf8();
            rc = sqlite3_bind_text64(
                statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else
            rc = sqlite3_bind_null(statement, index);
        if (rc != SQLITE_OK)
            return std::unexpected(lastError());
        ++index;
    }
    return statement;
}

DbResult<int> Connection::execute(QString const& sql, std::vector<SqlValue> const& params, QSet<QString> const& writes)
{
    auto statement = TRY(prepare(sql, params));
    m_written.unite(writes);
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        auto error = lastError();
        sqlite3_reset(statement);
        return std::unexpected(error);
    }
    int const changed = sqlite3_changes(m_db->getHandle());
    sqlite3_reset(statement);
    return changed;
}

DbResult<std::vector<ResultRow>> Connection::select(QString const& sql, std::vector<SqlValue> const& params)
{
    auto prepared = TRY(prepare(sql, params));
    sqlite3_stmt* st = prepared;
    int const columns = sqlite3_column_count(st);
    auto labels = std::make_shared<std::vector<QString>>();
    for (int i = 0; i < columns; ++i)
        labels->push_back(QString::fromUtf8(sqlite3_column_name(st, i)));
    ResultRow::Labels shared = labels;
    std::vector<ResultRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ResultRow row(shared);
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                row.append(static_cast<qint64>(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(st, i));
                break;
            case SQLITE_NULL:
                row.append(std::monostate {});
                break;
            default: {
                auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(st, i));
                row.append(QString::fromUtf8(text, sqlite3_column_bytes(st, i)));
                break;
            }
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        auto error = lastError();
        sqlite3_reset(st);
        return std::unexpected(error);
    }
    sqlite3_reset(st);
    return rows;
}

DbResult<void> Connection::executeScript(QString const& sql)
{
    try {
        m_db->exec(sql.toStdString());
        return {};
    } catch (std::exception const& e) {
        return std::unexpected(sqliteError(e));
    }
}

QSet<QString> Connection::takeWrittenTables() { return std::exchange(m_written, {}); }

void Connection::rollbackOpenTransaction()
{
    if (inTransaction())
        (void)executeScript(QStringLiteral("ROLLBACK"));
    m_savepointDepth = 0;
}

bool Connection::inTransaction() const { return sqlite3_get_autocommit(m_db->getHandle()) == 0; }

} // namespace tessarin::storage
