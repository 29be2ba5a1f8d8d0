#include "app/features/agent/data/chat_watches.h"

#include "app/core/storage/database/database_provider.h"
#include "app/core/storage/database/watch_delivery.h"
#include "app/features/agent/data/chat_providers.h"
#include "app/features/agent/data/chat_repository.h"
#include "app/platform/async/shared_future.h"

namespace tessarin::agent::data {

using namespace tessarin::storage;

template <class T> QCoro::Task<T> WatchedChatsNotifier<T>::watchWith(Start start)
{
    m_handle.reset();
    m_database = this->ref().watch(appDatabaseProvider);
    auto first = std::make_shared<async::SharedPromise<T>>();
    m_handle = start(*m_database, storage::watchDelivery<T, ChatStoreError>(first, [this](state::AsyncValue<T> value) {
        if (this->mounted())
            this->setState(std::move(value));
    }));
    co_return co_await first->future();
}

ChatSessionByIdNotifier::ChatSessionByIdNotifier(QString id)
    : m_id(std::move(id))
{
}

QCoro::Task<std::optional<ChatSession>> ChatSessionByIdNotifier::build()
{
    auto id = m_id;
    Start start = [id](AppDatabase& db, Listener<std::optional<ChatSession>> listener) {
        return db.watch<std::optional<ChatSession>>(
            { QStringLiteral("chat_sessions") },
            [id](Connection& c) { return selectOne<ChatSession>(c, QStringLiteral("WHERE id = ?"), { id }); },
            std::move(listener));
    };
    co_return co_await watchWith(std::move(start));
}

NonEmptyChatSessionsNotifier::NonEmptyChatSessionsNotifier(QString scopeId)
    : m_scopeId(std::move(scopeId))
{
}

QCoro::Task<std::vector<ChatSession>> NonEmptyChatSessionsNotifier::build()
{
    auto const user = ref().watch(userAuthProvider);
    UserId const userId = user ? UserId(user->id) : std::nullopt;
    auto scope = m_scopeId;
    Start start = [scope, userId](AppDatabase& db, Listener<std::vector<ChatSession>> listener) {
        return db.watchNonEmptyChatSessions(scope, userId, std::move(listener));
    };
    co_return co_await watchWith(std::move(start));
}

QCoro::Task<std::vector<ChatSession>> AllNonEmptyChatSessionsNotifier::build()
{
    auto const user = ref().watch(userAuthProvider);
    UserId const userId = user ? UserId(user->id) : std::nullopt;
    Start start = [userId](AppDatabase& db, Listener<std::vector<ChatSession>> listener) {
        return db.watchNonEmptyChatSessionsForUser(userId, std::move(listener));
    };
    co_return co_await watchWith(std::move(start));
}

const state::ProviderFamily<QString, state::AsyncNotifierProvider<ChatSessionByIdNotifier>> chatSessionByIdProvider(
    QStringLiteral("chatSessionByIdProvider"), state::Lifetime::AutoDispose,
    [](QString const& id) { return [id] { return std::make_unique<ChatSessionByIdNotifier>(id); }; });

const state::ProviderFamily<QString, state::AsyncNotifierProvider<NonEmptyChatSessionsNotifier>>
    nonEmptyChatSessionsProvider(
        QStringLiteral("nonEmptyChatSessionsProvider"), state::Lifetime::AutoDispose, [](QString const& scopeId) {
            return [scopeId] { return std::make_unique<NonEmptyChatSessionsNotifier>(scopeId); };
        });

const state::AsyncNotifierProvider<AllNonEmptyChatSessionsNotifier> allNonEmptyChatSessionsProvider(
    QStringLiteral("allNonEmptyChatSessionsProvider"));

} // namespace tessarin::agent::data
