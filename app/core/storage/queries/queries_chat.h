#pragma once

// Synchronous chat queries: listing by scope and user, the non-empty selections, removal
// of empty chats, bulk deletes and pruning.

#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/tables/tables_agent.h"
#include "app/core/storage/tables/tables_chat.h"

namespace tessarin::storage::queries {

// Pruning keeps this many chats per scope and user, and this many messages per chat.
inline constexpr int maxChatsPerScope = 30;
inline constexpr int maxMessagesPerChat = 200;

// Values that empty every compaction column of a chat except its accumulated spend.
ChatSessionsCompanion clearedCompaction();

DbResult<std::vector<ChatSession>> chatSessionsFor(Connection& db, QString const& scopeId, UserId const& userId);
DbResult<std::vector<ChatSession>> allChatSessionsFor(Connection& db, UserId const& userId);
DbResult<std::vector<ChatSession>> chatSessionsForScopes(
    Connection& db, QStringList const& scopeIds, UserId const& userId);
DbResult<std::vector<ChatSession>> nonEmptyChatSessions(Connection& db, QString const& scopeId, UserId const& userId);
DbResult<std::vector<ChatSession>> nonEmptyChatSessionsForUser(Connection& db, UserId const& userId);
DbResult<QStringList> emptyChatSessionIdsFor(Connection& db, QString const& scopeId, UserId const& userId);
DbResult<bool> chatSessionHasMessages(Connection& db, QString const& sessionId);

DbResult<std::vector<ChatMessage>> chatMessagesFor(Connection& db, QString const& sessionId);
DbResult<std::vector<AgentAttachment>> attachmentsForSession(Connection& db, QString const& sessionId);
DbResult<std::vector<AgentAttachment>> attachmentsForSessions(Connection& db, QStringList const& sessionIds);
// The chat's revert boundary, trimmed; none for a missing row, NULL or blank.
DbResult<std::optional<QString>> revertBoundary(Connection& db, QString const& sessionId);

DbResult<int> moveSessionToWorkspace(Connection& db, QString const& sessionId,
    std::optional<QString> const& workspaceId, QString const& scopeId, QDateTime const& now);
DbResult<void> deleteSessionsForScope(Connection& db, QString const& scopeId);
DbResult<void> deleteSessionsForWorkspace(Connection& db, QString const& workspaceId);
DbResult<int> deleteEmptyChatSessions(
    Connection& db, std::optional<QString> const& keepId, QString const& scopeId, UserId const& userId);
DbResult<void> pruneChat(Connection& db, QString const& scopeId, UserId const& userId);

} // namespace tessarin::storage::queries
