#include "app/features/agent/data/chat_providers.h"

#include "app/core/storage/database/database_provider.h"

namespace tessarin::agent::data {

const state::Provider<std::optional<AppUser>> userAuthProvider(
    QStringLiteral("userAuthProvider"), [](state::Ref&) { return std::optional<AppUser>(); });

UserId signedInUserId(state::Ref& ref)
{
    auto const user = ref.read(userAuthProvider);
    return user ? UserId(user->id) : std::nullopt;
}

const state::Provider<std::shared_ptr<AgentImageStore>> agentImageStoreProvider(
    QStringLiteral("agentImageStoreProvider"), [](state::Ref&) -> std::shared_ptr<AgentImageStore> {
        return std::make_shared<FolderAgentImageStore>(defaultAgentImagesFolder());
    });

const state::Provider<std::shared_ptr<ChatRepository>> chatRepositoryProvider(
    QStringLiteral("chatRepositoryProvider"), [](state::Ref& ref) {
        return std::make_shared<ChatRepository>(
            ref.watch(storage::appDatabaseProvider), ref.watch(agentImageStoreProvider));
    });

} // namespace tessarin::agent::data
