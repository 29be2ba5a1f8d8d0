#pragma once

// The watched chat lists: one chat's row, a scope's chats that have messages, and all of the
// signed-in user's chats that have messages. Each delivers the current result, then the full
// result again after every change of the chat tables, and is dropped when nobody watches it.

#include "app/core/storage/database/app_database.h"
#include "app/platform/state/state.h"

#include <optional>
#include <vector>

namespace tessarin::agent::data {

template <class T> class WatchedChatsNotifier : public state::AsyncNotifier<T> {
protected:
    using Start = std::function<storage::WatchHandle(storage::AppDatabase&, storage::Listener<T>)>;
    QCoro::Task<T> watchWith(Start start);

private:
    storage::WatchHandle m_handle;
    std::shared_ptr<storage::AppDatabase> m_database;
};

class ChatSessionByIdNotifier : public WatchedChatsNotifier<std::optional<storage::ChatSession>> {
public:
    explicit ChatSessionByIdNotifier(QString id);
    QCoro::Task<std::optional<storage::ChatSession>> build() override;

private:
    QString m_id;
};

class NonEmptyChatSessionsNotifier : public WatchedChatsNotifier<std::vector<storage::ChatSession>> {
public:
    explicit NonEmptyChatSessionsNotifier(QString scopeId);
    QCoro::Task<std::vector<storage::ChatSession>> build() override;

private:
    QString m_scopeId;
};

class AllNonEmptyChatSessionsNotifier : public WatchedChatsNotifier<std::vector<storage::ChatSession>> {
public:
    QCoro::Task<std::vector<storage::ChatSession>> build() override;
};

extern const state::ProviderFamily<QString, state::AsyncNotifierProvider<ChatSessionByIdNotifier>>
    chatSessionByIdProvider;
// Rebuilt when the signed-in user changes.
extern const state::ProviderFamily<QString, state::AsyncNotifierProvider<NonEmptyChatSessionsNotifier>>
    nonEmptyChatSessionsProvider;
extern const state::AsyncNotifierProvider<AllNonEmptyChatSessionsNotifier> allNonEmptyChatSessionsProvider;

} // namespace tessarin::agent::data
