#pragma once

// Runs an asynchronous function over items with at most `limit` of them in flight, and gives
// every item's outcome in item order. A cancellation is never kept as an outcome: it ends the
// whole call once the workers have stopped.

#include "app/packages/deep_research/errors.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace tessarin::deep_research {

template <typename T> struct ConcurrentResult {
    std::optional<T> value;
    std::exception_ptr error;
};

namespace detail {

    template <typename Item, typename T> struct ConcurrentState {
        QList<Item> items;
        QList<ConcurrentResult<T>> results;
        qsizetype next = 0;
        bool cancelled = false;
    };

    template <typename Item, typename T, typename Fn>
    QCoro::Task<> concurrentWorker(std::shared_ptr<ConcurrentState<Item, T>> state, Fn fn)
    {
        while (state->next < state->items.size()) {
            qsizetype const index = state->next++;
            try {
                state->results[index].value.emplace(co_await fn(state->items[index]));
            } catch (DeepResearchCancelled const&) {
                state->cancelled = true;
                co_return;
            } catch (...) {
                state->results[index].error = std::current_exception();
            }
        }
    }

} // namespace detail

template <typename Item, typename Fn>
auto mapConcurrentSettled(QList<Item> items, int limit, Fn fn)
    -> QCoro::Task<QList<ConcurrentResult<typename std::invoke_result_t<Fn&, Item const&>::value_type>>>
{
    using T = typename std::invoke_result_t<Fn&, Item const&>::value_type;
    if (items.isEmpty())
        co_return QList<ConcurrentResult<T>> {};
    auto state = std::make_shared<detail::ConcurrentState<Item, T>>();
    state->results.resize(items.size());
    state->items = std::move(items);
    qsizetype const workers = std::clamp<qsizetype>(limit, 1, state->items.size());
    std::vector<QCoro::Task<>> running;
    for (qsizetype i = 0; i < workers; ++i)
        running.push_back(detail::concurrentWorker<Item, T>(state, fn));
    for (auto& worker : running)
        co_await worker;
    if (state->cancelled)
        throw DeepResearchCancelled();
    co_return std::move(state->results);
}

} // namespace tessarin::deep_research
