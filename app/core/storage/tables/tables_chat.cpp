#include "app/core/storage/tables/tables_chat.h"

namespace tessarin::storage {

TableDef<ChatSession> const& ChatSession::table()
{
    using R = ChatSession;
    static auto const def = makeTable<R>("chat_sessions", "ChatSession", "ChatSessionsCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("scope_id", &R::scopeId, "scopeId"),
            column("user_id", &R::userId, "userId"),
            column("workspace_id", &R::workspaceId, "workspaceId", references("workspaces (id) ON DELETE SET NULL")),
            column("title", &R::title, "title", byDefault("New chat")),
            column("model", &R::model, "model"),
            column("playbook_id", &R::playbookId, "playbookId"),
            column("revert_message_id", &R::revertMessageId, "revertMessageId"),
            column("last_answer_at", &R::lastAnswerAt, "lastAnswerAt"),
            column("last_viewed_at", &R::lastViewedAt, "lastViewedAt"),
            column("running_since", &R::runningSince, "runningSince"),
            column("last_outcome", &R::lastOutcome, "lastOutcome"),
            column("compaction_summary", &R::compactionSummary, "compactionSummary"),
            column("compaction_boundary_message_id", &R::compactionBoundaryMessageId, "compactionBoundaryMessageId"),
            column("compaction_at", &R::compactionAt, "compactionAt"),
            column("compaction_reason", &R::compactionReason, "compactionReason"),
            column("compaction_model", &R::compactionModel, "compactionModel"),
            column("compaction_cost_usd", &R::compactionCostUsd, "compactionCostUsd"),
            column("compaction_spend_usd", &R::compactionSpendUsd, "compactionSpendUsd"),
            column("compaction_tokens_before", &R::compactionTokensBefore, "compactionTokensBefore"),
            column("compaction_tokens_after", &R::compactionTokensAfter, "compactionTokensAfter"),
            column("compaction_turn_count", &R::compactionTurnCount, "compactionTurnCount"),
            column("created_at", &R::createdAt, "createdAt"),
            column("updated_at", &R::updatedAt, "updatedAt"),
        });
    return def;
}

TableDef<ChatMessage> const& ChatMessage::table()
{
    using R = ChatMessage;
    static auto const def = makeTable<R>("chat_messages", "ChatMessage", "ChatMessagesCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("session_id", &R::sessionId, "sessionId", references("chat_sessions (id) ON DELETE CASCADE")),
            column("role", &R::role, "role"),
            column("body", &R::body, "body", byDefault("")),
            column("reasoning", &R::reasoning, "reasoning", byDefault("")),
            column("citations_json", &R::citationsJson, "citationsJson", byDefault("[]")),
            column("tool_json", &R::toolJson, "toolJson", byDefault("[]")),
            column("usage_json", &R::usageJson, "usageJson"),
            column("mentions_json", &R::mentionsJson, "mentionsJson", byDefault("[]")),
            column("status", &R::status, "status", byDefault("done")),
            column("compacted", &R::compacted, "compacted", byDefault(false)),
            column("can_continue", &R::canContinue, "canContinue", byDefault(false)),
            column("model", &R::model, "model"),
            column("created_at", &R::createdAt, "createdAt"),
        });
    return def;
}

} // namespace tessarin::storage
