#pragma once

// Starting a task nobody awaits. A failure of such a task would otherwise vanish (QCoro keeps
// it for an awaiter that never comes); here it is caught and logged, or handed to a callback.
//
//   fireAndForget(service.start(), lcOpenWith, QStringLiteral("Could not start"));

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <functional>

namespace tessarin::async {

// What Q_DECLARE_LOGGING_CATEGORY declares.
using LogCategory = QLoggingCategory const& (*)();

// Logs "<what>: <error's display text>" at warning level under `category`.
void logFailure(LogCategory category, QString const& what, std::exception_ptr const& error);

namespace detail {

    template <typename T> QCoro::Task<> watch(QCoro::Task<T> task, std::function<void(std::exception_ptr)> onError)
    {
        try {
            co_await task;
        } catch (...) {
            onError(std::current_exception());
        }
    }

} // namespace detail

template <typename T> void fireAndForget(QCoro::Task<T>&& task, std::function<void(std::exception_ptr)> onError)
{
    detail::watch(std::move(task), std::move(onError));
}

template <typename T> void fireAndForget(QCoro::Task<T>&& task, LogCategory category, QString what)
{
    fireAndForget(std::move(task),
        [category, what = std::move(what)](std::exception_ptr const& error) { logFailure(category, what, error); });
}

} // namespace tessarin::async
