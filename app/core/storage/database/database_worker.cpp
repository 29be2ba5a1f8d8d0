#include "app/core/storage/database/database_worker.h"

namespace tessarin::storage {

DatabaseWorker::DatabaseWorker(Opener opener, QObject* parent)
    : QObject(parent)
    , m_opener(std::move(opener))
{
    m_pool.setMaxThreadCount(1);
    // The one thread is kept for the life of the worker so that the connection always
    // runs on it.
    m_pool.setExpiryTimeout(-1);
}

DatabaseWorker::~DatabaseWorker() { closeAndWait(); }

Connection* DatabaseWorker::ensureOpen()
{
    if (m_state == State::Open)
        return m_connection.get();
    if (m_state == State::Created) {
        auto opened = m_opener();
        if (opened) {
            m_connection = std::move(*opened);
            m_state = State::Open;
            (void)m_connection->takeWrittenTables();
            return m_connection.get();
        }
        m_error = opened.error();
        m_state = State::Failed;
    }
    return nullptr;
}

void DatabaseWorker::finishJob(Connection& connection)
{
    auto written = connection.takeWrittenTables();
    if (!written.isEmpty())
        emit tablesWritten(written);
}

QCoro::Task<DbResult<void>> DatabaseWorker::close()
{
    auto future = QtConcurrent::run(&m_pool, [this]() -> DbResult<void> {
        m_connection.reset();
        if (m_state != State::Failed) {
            m_state = State::Closed;
            m_error = StorageError { StorageErrorKind::Closed, QStringLiteral("The local database is closed") };
        }
        return {};
    });
    co_return co_await future;
}

void DatabaseWorker::closeAndWait()
{
    auto future = QtConcurrent::run(&m_pool, [this] {
        m_connection.reset();
        if (m_state != State::Failed) {
            m_state = State::Closed;
            m_error = StorageError { StorageErrorKind::Closed, QStringLiteral("The local database is closed") };
        }
    });
    future.waitForFinished();
    m_pool.waitForDone();
}

} // namespace tessarin::storage
