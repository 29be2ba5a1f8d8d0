#include "app/platform/async/async_lock.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/async/wait.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tessarin::async;

namespace {

// A critical section that records when it enters and leaves, and waits for `gate` inside.
QCoro::Task<> section(AsyncLock& lock, std::vector<QString>& log, int id, SharedFuture<void> gate)
{
    auto guard = co_await lock.lock();
    log.push_back(QStringLiteral("enter %1").arg(id));
    co_await gate;
    log.push_back(QStringLiteral("leave %1").arg(id));
}

void drainEvents()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(AsyncLockTest, RunsSectionsOneAtATimeInCallOrder)
{
    AsyncLock lock;
    std::vector<QString> log;
    SharedPromise<void> gates[3];
    auto a = section(lock, log, 1, gates[0].future());
    auto b = section(lock, log, 2, gates[1].future());
    auto c = section(lock, log, 3, gates[2].future());
    EXPECT_EQ(lock.waiting(), 2u);

    // Opening the later gates first must not let their sections jump the queue.
    gates[2].setValue();
    gates[1].setValue();
    drainEvents();
    EXPECT_EQ(log, (std::vector<QString> { "enter 1" }));

    gates[0].setValue();
    drainEvents();
    EXPECT_EQ(log, (std::vector<QString> { "enter 1", "leave 1", "enter 2", "leave 2", "enter 3", "leave 3" }));
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(a.isReady() && b.isReady() && c.isReady());
}

TEST(AsyncLockTest, ReleasesWhenTheSectionThrowsAndPassesTheFailureOn)
{
    AsyncLock lock;
    SharedPromise<void> gate;
    auto failing = lock.run([gate = gate.future()]() -> QCoro::Task<int> {
        co_await gate;
        throw std::runtime_error("disk full");
    });
    bool secondRan = false;
    auto second = lock.run([&]() -> QCoro::Task<int> {
        secondRan = true;
        co_return 7;
    });
    EXPECT_FALSE(secondRan);
    gate.setValue();

    EXPECT_THROW(waitForTask(failing), std::runtime_error);
    EXPECT_EQ(waitForTask(second), 7);
    EXPECT_TRUE(secondRan);
    EXPECT_FALSE(lock.isLocked());
}

TEST(AsyncLockTest, GuardReleaseIsIdempotentAndMovesOwnership)
{
    AsyncLock lock;
    auto guard = waitForTask([&]() -> QCoro::Task<AsyncLock::Guard> { co_return co_await lock.lock(); }());
    EXPECT_TRUE(lock.isLocked());
    AsyncLock::Guard moved = std::move(guard);
    EXPECT_FALSE(guard.ownsLock());
    guard.release();
    EXPECT_TRUE(lock.isLocked());
    moved.release();
    moved.release();
    EXPECT_FALSE(lock.isLocked());
}

TEST(AsyncLockTest, WaiterResumedAfterTheLockObjectIsGone)
{
    // The guard keeps the lock's state alive, so a waiter queued before the owner went away
    // still resumes and releases safely.
    auto lock = std::make_unique<AsyncLock>();
    std::vector<QString> log;
    SharedPromise<void> gate;
    auto first = section(*lock, log, 1, gate.future());
    SharedPromise<void> open;
    open.setValue();
    auto second = section(*lock, log, 2, open.future());
    lock.reset();
    gate.setValue();
    waitForTask(second);
    EXPECT_EQ(log.back(), "leave 2");
}
