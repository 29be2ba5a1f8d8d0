#pragma once

// Private to the chat store: running its database jobs, and the synchronous statements the
// session and message sides share.

#include "app/features/agent/data/chat_repository.h"

#include <type_traits>

namespace tessarin::agent::data {

template <class T> T need(storage::DbResult<T> result)
{
    if (!result)
        throw ChatStoreError(result.error().message);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The stored result's value, or its failure as ChatStoreError.
template <class T> QCoro::Task<T> unwrapStored(QCoro::Task<storage::DbResult<T>> task)
{
    auto result = co_await task;
    if constexpr (std::is_void_v<T>)
        need(std::move(result));
    else
        co_return need(std::move(result));
}

// Not a coroutine itself: a lambda passed to a coroutine inside co_await is destroyed twice
// by g++ 12, and every caller passes one.
template <class F>
auto ChatRepository::job(F f) -> QCoro::Task<typename std::invoke_result_t<F&, storage::Connection&>::value_type>
{
    return unwrapStored(m_db->run(std::move(f)));
}

namespace jobs {

    storage::DbResult<int> updateSession(
        storage::Connection& db, QString const& id, storage::ChatSessionsCompanion const& values);
    storage::DbResult<std::optional<ChatSession>> sessionRow(storage::Connection& db, QString const& id);
    storage::DbResult<void> touch(storage::Connection& db, QString const& id, QDateTime const& now);
    // The per-chat cap of 200 messages: the oldest go, with a staged rewind or a compaction
    // whose message went with them. Counts before it loads anything.
    storage::DbResult<void> pruneChatForSession(storage::Connection& db, QString const& id);
    storage::DbResult<void> clearCompactionIfBoundaryGone(storage::Connection& db, QString const& id);

} // namespace jobs

} // namespace tessarin::agent::data
