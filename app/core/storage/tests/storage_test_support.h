#pragma once

// Helpers of the storage tests: running tasks to completion on the test's event loop and
// a database in a fresh temporary folder.

#include "app/core/storage/database/app_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace tessarin::storage::testing {

namespace detail {
    template <class T>
    QCoro::Task<void> drive(
        QCoro::Task<T> task, std::optional<T>& out, bool& done, std::exception_ptr& failure, QEventLoop& loop)
    {
        try {
            out.emplace(co_await task);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    }
    inline QCoro::Task<void> driveVoid(
        QCoro::Task<void> task, bool& done, std::exception_ptr& failure, QEventLoop& loop)
    {
        try {
            co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    }
} // namespace detail

// Runs a task that gives nothing to completion; its failure is rethrown.
inline void await(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    auto driver = detail::driveVoid(std::move(task), done, failure, loop);
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

// Runs a task to completion on the test's event loop and returns its value.
template <class T>
requires(!std::is_void_v<T>) T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> out;
    bool done = false;
    std::exception_ptr failure;
    auto driver = detail::drive(std::move(task), out, done, failure, loop);
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*out);
}

// Turns the event loop until `ready` holds or a generous bound of turns passes.
template <class Pred> bool spinUntil(Pred ready)
{
    for (int i = 0; i < 2000 && !ready(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return ready();
}

// Lets every job queued so far finish and every watch they triggered run and deliver.
inline void settle(AppDatabase& db)
{
    for (int i = 0; i < 4; ++i) {
        (void)await(db.ready());
        QCoreApplication::processEvents();
    }
}

// A database in a fresh temporary folder.
struct TempDatabase {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;

    TempDatabase()
        : db(std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("tessarin_local.sqlite"))))
    {
        auto ok = await(db->ready());
        EXPECT_TRUE(ok.has_value()) << (ok ? "" : ok.error().message.toStdString());
    }
    AppDatabase& operator*() { return *db; }
    AppDatabase* operator->() { return db.get(); }
};

template <class T> T valueOf(DbResult<T> result)
{
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().message.toStdString());
    if (!result)
        throw std::runtime_error("database call failed");
    return std::move(*result);
}

inline void expectOk(DbResult<void> const& result)
{
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().message.toStdString());
}

} // namespace tessarin::storage::testing
