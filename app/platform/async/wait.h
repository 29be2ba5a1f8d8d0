#pragma once

// Waiting for a task from code that is not a coroutine (start-up steps, tests): runs a
// nested event loop until the task completes and gives its value, or rethrows its failure.
// (QCoro::waitFor never returns when the task fails.) With a time limit, a task that has not
// completed by then fails the wait with errors::TimeoutError; the task itself goes on.

#include "app/platform/errors/errors.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace tessarin::async {

namespace detail {

    template <typename T> struct WaitState {
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
        bool done = false;
        QPointer<QEventLoop> loop;
    };

    template <typename T> QCoro::Task<> runToState(QCoro::Task<T> task, std::shared_ptr<WaitState<T>> state)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                state->value.emplace(true);
            } else {
                state->value.emplace(co_await task);
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        if (state->loop)
            state->loop->quit();
    }

} // namespace detail

template <typename T>
T waitForTask(QCoro::Task<T>&& task, std::optional<std::chrono::milliseconds> limit = std::nullopt)
{
    auto state = std::make_shared<detail::WaitState<T>>();
    detail::runToState(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer timer;
        if (limit) {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            timer.start(*limit);
        }
        loop.exec();
        state->loop = nullptr;
        if (!state->done)
            throw errors::TimeoutError(
                QStringLiteral("the task did not complete in %1 ms").arg(limit ? limit->count() : 0));
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

template <typename T> T waitForTask(QCoro::Task<T>& task, std::optional<std::chrono::milliseconds> limit = std::nullopt)
{
    return waitForTask(std::move(task), limit);
}

} // namespace tessarin::async
