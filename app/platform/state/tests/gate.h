#pragma once

// A hand-opened awaitable for tests: coroutines wait on it until the test opens or fails it.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

template <typename T> class Gate {
public:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiting;
    };

    struct Awaiter {
        explicit Awaiter(std::shared_ptr<State> s)
            : state(std::move(s))
        {
        }
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value || state->error; }
        void await_suspend(std::coroutine_handle<> h) { state->waiting.push_back(h); }
        T await_resume()
        {
            if (state->error)
                std::rethrow_exception(state->error);
            return *state->value;
        }
    };

    Awaiter wait() const { return Awaiter(m_state); }
    void open(T value)
    {
        m_state->value = std::move(value);
        resume();
    }
    void fail(char const* message)
    {
        m_state->error = std::make_exception_ptr(std::runtime_error(message));
        resume();
    }
    // A fresh gate for the next wait.
    void reset() { m_state = std::make_shared<State>(); }
    std::size_t waiters() const { return m_state->waiting.size(); }

private:
    void resume()
    {
        auto handles = std::move(m_state->waiting);
        m_state->waiting.clear();
        for (auto h : handles)
            h.resume();
    }
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
