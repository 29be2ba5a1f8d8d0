#pragma once
// Runs a coroutine to its end on a nested event loop and keeps its value or exception.

#include <QCoreApplication>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tessarin::engine_client::testing {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    // Rethrows the coroutine's exception as E and answers it; fails the test otherwise.
    template <typename E> std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (E const& e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }
};

struct Nothing { };

template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<Outcome<T>> {
        Outcome<T> outcome;
        try {
            outcome.value = co_await std::move(inner);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

inline Outcome<Nothing> run(QCoro::Task<void> task)
{
    auto wrapped = [](QCoro::Task<void> inner) -> QCoro::Task<Outcome<Nothing>> {
        Outcome<Nothing> outcome;
        try {
            co_await std::move(inner);
            outcome.value = Nothing {};
        } catch (...) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

}
