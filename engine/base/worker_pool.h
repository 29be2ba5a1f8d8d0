#pragma once
// The engine's worker pool, on which the bridge runs every call: one process-wide pool
// with one thread per logical processor, each with a 16 MiB stack (readers and layout
// recurse deeply), created by the first call and kept until the process ends. Jobs run in
// the order they were queued.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace vellomar::base {

class WorkerPool {
public:
    static constexpr size_t kStackBytes = size_t(16) << 20;

    // The process-wide pool, created on first use and never destroyed (its threads may
    // still be waiting for work while the process exits).
    static WorkerPool& shared();
    // True when shared() has been called before; does not create the pool.
    static bool exists();

    explicit WorkerPool(size_t thread_count);
    WorkerPool(WorkerPool const&) = delete;
    WorkerPool& operator=(WorkerPool const&) = delete;

    // Queues one job. A job must not throw; the bridge wraps every call in its own
    // handler that turns exceptions into replies.
    void submit(std::function<void()> job);

    // Waits until every job queued so far has finished, at most `timeout` (a negative
    // timeout waits without limit). Answers true when the pool is idle. Called on a pool
    // thread it answers false at once, since that thread could never become idle.
    bool drain(std::chrono::milliseconds timeout);

    size_t thread_count() const { return m_thread_count; }

    // True on the pool's own threads.
    static bool on_worker_thread();

private:
    static void* thread_main(void* self);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_work_ready;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    size_t m_running = 0;
    size_t m_thread_count = 0;
};

}
