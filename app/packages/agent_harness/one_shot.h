#pragma once

// A single-shot result that one coroutine awaits and any number of parties race to set:
// the first value wins and later ones are dropped. The waiting coroutine is resumed from
// the event loop, never inside the call that set the value, so a signal handler that
// decides a race cannot be re-entered by the code that runs next.

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>

namespace tessarin::agent_harness {

template <typename T> class OneShot {
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    OneShot()
        : m_state(std::make_shared<State>())
    {
    }

    bool isSet() const { return m_state->value.has_value(); }

    // Returns false when a value was already set.
    bool set(T value) const
    {
        if (m_state->value)
            return false;
        m_state->value = std::move(value);
        if (auto waiter = std::exchange(m_state->waiter, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        return true;
    }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
            T await_resume() { return std::move(*state->value); }
        };
        return Awaiter { m_state };
    }

private:
    std::shared_ptr<State> m_state;
};

} // namespace tessarin::agent_harness
