#pragma once

// The database worker: one background thread that owns the app database's one connection
// and runs every job on it in turn.

#include "app/core/storage/database/connection.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace tessarin::storage {

// Runs every database job on one background thread with one connection, one job at a
// time, so a job (a statement or a whole transaction) never has another caller's statement
// between its own. The connection is opened by the first job; when opening fails, that job
// and every later one fail with the same error.
class DatabaseWorker : public QObject {
    Q_OBJECT
public:
    using Opener = std::function<DbResult<std::unique_ptr<Connection>>()>;

    explicit DatabaseWorker(Opener opener, QObject* parent = nullptr);
    ~DatabaseWorker() override;

    template <class F> auto submit(F job) -> QFuture<std::invoke_result_t<F&, Connection&>>
    {
        using Result = std::invoke_result_t<F&, Connection&>;
        return QtConcurrent::run(&m_pool, [this, job = std::move(job)]() mutable -> Result {
            auto* connection = ensureOpen();
            if (!connection)
                return std::unexpected(m_error);
            Result result = [&]() -> Result {
                try {
                    return job(*connection);
                } catch (std::exception const& e) {
                    connection->rollbackOpenTransaction();
                    return std::unexpected(StorageError { StorageErrorKind::Sqlite, QString::fromUtf8(e.what()) });
                }
            }();
            // A job that began a transaction of its own must end it; one left open would
            // swallow every later job's writes.
            if (connection->inTransaction()) {
                connection->rollbackOpenTransaction();
                if (result)
                    result = std::unexpected(StorageError {
                        StorageErrorKind::Sqlite, QStringLiteral("A database job left its transaction open") });
            }
            finishJob(*connection);
            return result;
        });
    }

    template <class F> auto run(F job) -> QCoro::Task<std::invoke_result_t<F&, Connection&>>
    {
        auto future = submit(std::move(job));
        co_return co_await future;
    }

    // Runs fn inside one transaction as one job.
    template <class F> auto transaction(F fn) -> QCoro::Task<std::invoke_result_t<F&, Connection&>>
    {
        auto future
            = submit([fn = std::move(fn)](Connection& db) mutable { return db.transaction([&] { return fn(db); }); });
        co_return co_await future;
    }

    // Closes the connection after the queued jobs; every later job fails.
    QCoro::Task<DbResult<void>> close();
    void closeAndWait();

signals:
    // Emitted on the worker thread after a job wrote to these tables.
    void tablesWritten(QSet<QString> tables);

private:
    Connection* ensureOpen();
    void finishJob(Connection& connection);

    enum class State { Created, Open, Failed, Closed };

    Opener m_opener;
    QThreadPool m_pool;
    // Touched only on the worker thread.
    State m_state = State::Created;
    StorageError m_error;
    std::unique_ptr<Connection> m_connection;
};

} // namespace tessarin::storage
