#pragma once

// The chat store as the application holds it: the signed-in user (until sign-in reaches the
// App this always answers nobody), the agent image store and the chat repository.

#include "app/features/agent/data/agent_image_store.h"
#include "app/features/agent/data/chat_repository.h"
#include "app/platform/state/state.h"

#include <memory>
#include <optional>

namespace tessarin::agent::data {

struct AppUser {
    QString id;
    friend bool operator==(AppUser const&, AppUser const&) = default;
};

// The signed-in user, or none while signed out. Chats made while nobody is signed in are
// stored without a user and adopted at the next sign-in.
extern const state::Provider<std::optional<AppUser>> userAuthProvider;
UserId signedInUserId(state::Ref& ref);

extern const state::Provider<std::shared_ptr<AgentImageStore>> agentImageStoreProvider;
extern const state::Provider<std::shared_ptr<ChatRepository>> chatRepositoryProvider;

} // namespace tessarin::agent::data
