#include "engine/base/worker_pool.h"

#include <atomic>
#include <cstring>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace vellomar::base {

namespace {

    std::atomic<WorkerPool*> g_shared { nullptr };
    thread_local bool t_on_worker = false;

}

WorkerPool& WorkerPool::shared()
{
    static WorkerPool* pool = [] {
        unsigned const cpus = std::thread::hardware_concurrency();
        auto* made = new WorkerPool(cpus == 0 ? 1 : cpus);
        g_shared.store(made, std::memory_order_release);
        return made;
    }();
    return *pool;
}

bool WorkerPool::exists() { return g_shared.load(std::memory_order_acquire) != nullptr; }

bool WorkerPool::on_worker_thread() { return t_on_worker; }

WorkerPool::WorkerPool(size_t thread_count)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackBytes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    for (size_t i = 0; i < thread_count; ++i) {
        pthread_t thread;
        int const failed = pthread_create(&thread, &attributes, &WorkerPool::thread_main, this);
        if (failed != 0) {
            // A pool with fewer threads still serves every call; only a pool with none
            // cannot.
            if (m_thread_count == 0) {
                pthread_attr_destroy(&attributes);
                throw std::runtime_error(
                    std::string("cannot start the engine's worker threads: ") + std::strerror(failed));
            }
            break;
        }
        ++m_thread_count;
    }
    pthread_attr_destroy(&attributes);
}

void* WorkerPool::thread_main(void* self)
{
    t_on_worker = true;
    static_cast<WorkerPool*>(self)->run();
    return nullptr;
}

void WorkerPool::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_work_ready.wait(lock, [&] { return !m_queue.empty(); });
            job = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_running;
        }
        job();
        job = nullptr; // release what the job captured before reporting idle
        {
            std::lock_guard lock(m_mutex);
            --m_running;
            if (m_running == 0 && m_queue.empty())
                m_idle.notify_all();
        }
    }
}

void WorkerPool::submit(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_work_ready.notify_one();
}

bool WorkerPool::drain(std::chrono::milliseconds timeout)
{
    if (on_worker_thread())
        return false;
    std::unique_lock lock(m_mutex);
    auto idle = [&] { return m_running == 0 && m_queue.empty(); };
    if (timeout.count() < 0) {
        m_idle.wait(lock, idle);
        return true;
    }
    return m_idle.wait_for(lock, timeout, idle);
}

}
