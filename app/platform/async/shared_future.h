#pragma once

// A one-shot result that any number of coroutines can await, each receiving a copy of the
// value (or the failure, rethrown). QCoro::Task hands its value to one awaiter only; this
// is what a load shared by every caller needs.

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace tessarin::async {

namespace detail {

    template <typename T> using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    template <typename T> struct SharedState {
        std::variant<std::monostate, StoredValue<T>, std::exception_ptr> result;
        bool ready = false;
        std::vector<std::coroutine_handle<>> waiters;

        void complete()
        {
            ready = true;
            auto waiting = std::move(waiters);
            waiters.clear();
            for (auto handle : waiting)
                handle.resume();
        }
    };

} // namespace detail

template <typename T> class SharedFuture {
public:
    SharedFuture() = default;

    bool isValid() const { return m_state != nullptr; }
    bool isReady() const { return m_state && m_state->ready; }
    bool hasFailed() const { return isReady() && std::holds_alternative<std::exception_ptr>(m_state->result); }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<detail::SharedState<T>> state;
            bool await_ready() const noexcept { return state->ready; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            T await_resume() const
            {
                if (auto const* error = std::get_if<std::exception_ptr>(&state->result))
                    std::rethrow_exception(*error);
                if constexpr (!std::is_void_v<T>)
                    return std::get<1>(state->result);
            }
        };
        return Awaiter { m_state };
    }

private:
    template <typename> friend class SharedPromise;
    explicit SharedFuture(std::shared_ptr<detail::SharedState<T>> state)
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<detail::SharedState<T>> m_state;
};

// The writing side. Completing it resumes every waiting coroutine at once, in the order in
// which they began to wait. Only the first completion counts.
template <typename T> class SharedPromise {
public:
    SharedFuture<T> future() const { return SharedFuture<T>(m_state); }

    template <typename... Value> void setValue(Value&&... value)
    {
        if (m_state->ready)
            return;
        m_state->result.template emplace<1>(std::forward<Value>(value)...);
        m_state->complete();
    }

    void setException(std::exception_ptr error)
    {
        if (m_state->ready)
            return;
        m_state->result.template emplace<2>(std::move(error));
        m_state->complete();
    }

private:
    std::shared_ptr<detail::SharedState<T>> m_state = std::make_shared<detail::SharedState<T>>();
};

} // namespace tessarin::async
