#pragma once

// The one process-wide lock that orders every `write` and `edit` call of every chat per
// file: calls on one file run one after another in the order they were made, calls on
// different files do not wait for each other. Keys are absolute paths with "." and ".."
// segments folded, so two spellings of one path share a key; links are not resolved.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/env/execution_env.h"

#include <QHash>
#include <QStringList>
#include <coroutine>
#include <functional>
#include <memory>

namespace tessarin::agent_harness {

// Backslashes become slashes, empty and "." segments go, ".." drops the segment before it;
// the result is "/" and the kept segments. Letter case stays.
QString normalizeLockKey(QString const& path);
// The environment's absolute form of the path (the path as written when there is none),
// normalised.
QString canonicalLockKey(ExecutionEnv const& env, QString const& path);

using LockedAction = std::function<QCoro::Task<ToolOutcome>()>;

class PathMutationLock {
public:
    // Runs the action once every action queued before it on the key has finished. The
    // caller's place in the queue is taken before anything of the action runs.
    QCoro::Task<ToolOutcome> run(QString key, LockedAction action);
    // Holds every key (duplicates removed, taken in ascending order so that two callers with
    // overlapping sets cannot wait on each other) while the action runs.
    QCoro::Task<ToolOutcome> runAll(QStringList keys, LockedAction action);

    // The keys with an action queued or running, for tests.
    qsizetype heldKeys() const { return m_tails.size(); }

    // Completes once, and then wakes every waiter in a later turn of the event loop.
    class Signal {
    public:
        bool isDone() const { return m_done; }
        void complete();

        // Awaited by pointer: the task's promise may copy what it is given to await.
        struct Waiter {
            Signal* signal;
            bool await_ready() const noexcept { return signal->m_done; }
            void await_suspend(std::coroutine_handle<> waiter) { signal->m_waiters.push_back(waiter); }
            void await_resume() const noexcept { }
        };
        Waiter wait() { return Waiter { this }; }

    private:
        bool m_done = false;
        std::vector<std::coroutine_handle<>> m_waiters;
    };

private:
    QCoro::Task<ToolOutcome> runQueued(
        QString key, std::shared_ptr<Signal> previous, std::shared_ptr<Signal> mine, LockedAction action);
    // Completes the caller's signal and forgets the key when nothing queued after it.
    class Holder {
    public:
        Holder(PathMutationLock* lock, QString key, std::shared_ptr<Signal> mine)
            : m_lock(lock)
            , m_key(std::move(key))
            , m_mine(std::move(mine))
        {
        }
        ~Holder();
        Holder(Holder const&) = delete;
        Holder& operator=(Holder const&) = delete;

    private:
        PathMutationLock* m_lock;
        QString m_key;
        std::shared_ptr<Signal> m_mine;
    };

    QHash<QString, std::shared_ptr<Signal>> m_tails;
};

// The instance shared by every write and edit tool, made on first use.
PathMutationLock& pathMutationLock();

} // namespace tessarin::agent_harness
