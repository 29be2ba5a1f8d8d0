#pragma once

// An asynchronous lock: one critical section at a time, callers served strictly in the order
// in which they asked. Ownership passes directly from the releasing holder to the next
// waiter, so nobody can slip in between, and the next waiter resumes on a later turn of the
// event loop (a long queue never nests resumptions on one stack). For the UI thread only:
// waiters resume on the application object's thread.
//
//   auto guard = co_await m_lock.lock();   // released when `guard` goes out of scope
//   co_await m_lock.run([&]() -> QCoro::Task<> { ... });

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>
#include <type_traits>

namespace tessarin::async {

class AsyncLock {
    struct State {
        bool locked = false;
        std::deque<std::coroutine_handle<>> waiters;
        void unlock();
    };

public:
    // Holds the lock until destroyed or released; also when the critical section throws.
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept
            : m_state(std::move(other.m_state))
        {
        }
        Guard& operator=(Guard&& other) noexcept
        {
            if (this != &other) {
                release();
                m_state = std::move(other.m_state);
            }
            return *this;
        }
        Guard(Guard const&) = delete;
        Guard& operator=(Guard const&) = delete;
        ~Guard() { release(); }

        void release()
        {
            if (auto state = std::move(m_state))
                state->unlock();
        }
        bool ownsLock() const { return m_state != nullptr; }

    private:
        friend class AsyncLock;
        explicit Guard(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        std::shared_ptr<State> m_state;
    };

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        bool await_ready() noexcept
        {
            if (m_state->locked)
                return false;
            m_state->locked = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) { m_state->waiters.push_back(handle); }
        Guard await_resume() noexcept { return Guard(m_state); }

    private:
        std::shared_ptr<State> m_state;
    };

    AsyncLock() = default;
    AsyncLock(AsyncLock const&) = delete;
    AsyncLock& operator=(AsyncLock const&) = delete;

    // co_await gives a Guard once the caller holds the lock.
    [[nodiscard]] Awaiter lock() { return Awaiter(m_state); }

    bool isLocked() const { return m_state->locked; }
    std::size_t waiting() const { return m_state->waiters.size(); }

    // Runs `section` (a callable returning a QCoro::Task) under the lock and gives its result.
    template <typename Section> auto run(Section section) -> std::invoke_result_t<Section&>
    {
        auto guard = co_await lock();
        co_return co_await section();
    }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tessarin::async
