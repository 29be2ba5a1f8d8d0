#pragma once

// A load started by the first caller and awaited by every caller: the first get() starts
// the operation, later calls (also while it is still running) receive the same result.
// Whether a failure is kept for good or the next get() tries again is the owner's choice.

#include "app/platform/async/shared_future.h"

#include <functional>
#include <optional>

namespace tessarin::async {

enum class OnFailure {
    Keep, // every later get() fails the same way
    Retry, // the next get() after a failure starts a new run
};

template <typename T> class RunOnce {
public:
    using Start = std::function<QCoro::Task<T>()>;

    explicit RunOnce(Start start, OnFailure onFailure = OnFailure::Keep)
        : m_start(std::move(start))
        , m_onFailure(onFailure)
    {
    }

    QCoro::Task<T> get()
    {
        if (!m_future.isValid() || (m_onFailure == OnFailure::Retry && m_future.hasFailed())) {
            SharedPromise<T> promise;
            m_future = promise.future();
            ++m_runs;
            drive(m_start, promise);
        }
        // A copy: the result outlives this object if the owner goes away meanwhile.
        SharedFuture<T> future = m_future;
        if constexpr (std::is_void_v<T>)
            co_await future;
        else
            co_return co_await future;
    }

    bool hasStarted() const { return m_future.isValid(); }
    bool isDone() const { return m_future.isReady(); }
    int runs() const { return m_runs; }

private:
    // `start` is taken by value so the callable (and a coroutine lambda's captures) lives in
    // this frame for the whole run.
    static QCoro::Task<> drive(Start start, SharedPromise<T> promise)
    {
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await start();
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                promise.setException(failure);
            else
                promise.setValue();
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await start());
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                promise.setException(failure);
            else
                promise.setValue(std::move(*value));
        }
    }

    Start m_start;
    OnFailure m_onFailure;
    SharedFuture<T> m_future;
    int m_runs = 0;
};

} // namespace tessarin::async
