#pragma once

// The open chat of each scope ("global" for the agent page, "workspace:<id>" for a
// workspace, other features' own texts). It survives restarts in the preference
// "chat_active_<scope>", is adopted when a view opens the scope, reuses an empty open chat for
// "new chat", and removes chats that were made and never used, never the open one.

#include "app/features/agent/data/chat_repository.h"
#include "app/platform/state/state.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tessarin::agent::data {

// "chat_active_" and the scope id.
QString activeChatPreferenceKey(QString const& scopeId);

class ActiveChatSession : public state::Notifier<std::optional<QString>> {
public:
    explicit ActiveChatSession(QString scopeId);

    std::optional<QString> build() override;

    QString const& scopeId() const { return m_scopeId; }
    QCoro::Task<> setActive(std::optional<QString> id);
    // The active chat when it still exists (taking it over for the user when it has none);
    // a deleted one is forgotten.
    QCoro::Task<std::optional<QString>> adoptActive(std::optional<QString> userId = std::nullopt);
    // The active chat, or a new one made after the scope's empty chats were removed.
    QCoro::Task<QString> ensureActive(std::optional<QString> userId = std::nullopt);
    // "New chat": the active chat while it has no message yet, else a new one.
    QCoro::Task<QString> createNew(std::optional<QString> playbookId = std::nullopt);
    // Deletes the scope's chats of the user that have no message, except `exceptId` (the
    // active chat when none is given); how many went, 0 on any failure.
    QCoro::Task<int> pruneEmptySessions(
        std::optional<QString> userId = std::nullopt, std::optional<QString> exceptId = std::nullopt);

private:
    UserId userOr(std::optional<QString> const& given);
    QCoro::Task<QString> createAndActivate(UserId userId, std::optional<QString> playbookId);

    QString m_scopeId;
};

extern const state::ProviderFamily<QString, state::NotifierProvider<ActiveChatSession>> activeChatSessionProvider;

} // namespace tessarin::agent::data
