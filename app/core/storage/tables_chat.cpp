#include "app/core/storage/tables_chat.h"

namespace tessarin::storage {

TableDef<ChatSession> const& ChatSession::table()
{
    using R = ChatSession;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("chat_sessions"), QStringLiteral("ChatSession"),
            QStringLiteral("ChatSessionsCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("scope_id"), QStringLiteral("scopeId"), false),
                textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                textColumn(QStringLiteral("workspace_id"), QStringLiteral("workspaceId"), true, std::nullopt,
                    QStringLiteral("REFERENCES workspaces (id) ON DELETE SET NULL")),
                textColumn(QStringLiteral("title"), QStringLiteral("title"), false, QStringLiteral("New chat")),
                textColumn(QStringLiteral("model"), QStringLiteral("model"), true),
                textColumn(QStringLiteral("playbook_id"), QStringLiteral("playbookId"), true),
                textColumn(QStringLiteral("revert_message_id"), QStringLiteral("revertMessageId"), true),
                timeColumn(QStringLiteral("last_answer_at"), QStringLiteral("lastAnswerAt"), true),
                timeColumn(QStringLiteral("last_viewed_at"), QStringLiteral("lastViewedAt"), true),
                timeColumn(QStringLiteral("running_since"), QStringLiteral("runningSince"), true),
                textColumn(QStringLiteral("last_outcome"), QStringLiteral("lastOutcome"), true),
                textColumn(QStringLiteral("compaction_summary"), QStringLiteral("compactionSummary"), true),
                textColumn(QStringLiteral("compaction_boundary_message_id"),
                    QStringLiteral("compactionBoundaryMessageId"), true),
                timeColumn(QStringLiteral("compaction_at"), QStringLiteral("compactionAt"), true),
                textColumn(QStringLiteral("compaction_reason"), QStringLiteral("compactionReason"), true),
                textColumn(QStringLiteral("compaction_model"), QStringLiteral("compactionModel"), true),
                realColumn(QStringLiteral("compaction_cost_usd"), QStringLiteral("compactionCostUsd")),
                realColumn(QStringLiteral("compaction_spend_usd"), QStringLiteral("compactionSpendUsd")),
                intColumn(QStringLiteral("compaction_tokens_before"), QStringLiteral("compactionTokensBefore"), true),
                intColumn(QStringLiteral("compaction_tokens_after"), QStringLiteral("compactionTokensAfter"), true),
                intColumn(QStringLiteral("compaction_turn_count"), QStringLiteral("compactionTurnCount"), true),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::scopeId, &R::userId, &R::workspaceId, &R::title, &R::model, &R::playbookId, &R::revertMessageId,
            &R::lastAnswerAt, &R::lastViewedAt, &R::runningSince, &R::lastOutcome, &R::compactionSummary,
            &R::compactionBoundaryMessageId, &R::compactionAt, &R::compactionReason, &R::compactionModel,
            &R::compactionCostUsd, &R::compactionSpendUsd, &R::compactionTokensBefore, &R::compactionTokensAfter,
            &R::compactionTurnCount, &R::createdAt, &R::updatedAt });
    return def;
}

TableDef<ChatMessage> const& ChatMessage::table()
{
    using R = ChatMessage;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("chat_messages"), QStringLiteral("ChatMessage"),
            QStringLiteral("ChatMessagesCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("session_id"), QStringLiteral("sessionId"), false, std::nullopt,
                    QStringLiteral("REFERENCES chat_sessions (id) ON DELETE CASCADE")),
                textColumn(QStringLiteral("role"), QStringLiteral("role"), false),
                textColumn(QStringLiteral("body"), QStringLiteral("body"), false, QStringLiteral("")),
                textColumn(QStringLiteral("reasoning"), QStringLiteral("reasoning"), false, QStringLiteral("")),
                textColumn(
                    QStringLiteral("citations_json"), QStringLiteral("citationsJson"), false, QStringLiteral("[]")),
                textColumn(QStringLiteral("tool_json"), QStringLiteral("toolJson"), false, QStringLiteral("[]")),
                textColumn(QStringLiteral("usage_json"), QStringLiteral("usageJson"), true),
                textColumn(
                    QStringLiteral("mentions_json"), QStringLiteral("mentionsJson"), false, QStringLiteral("[]")),
                textColumn(QStringLiteral("status"), QStringLiteral("status"), false, QStringLiteral("done")),
                boolColumn(QStringLiteral("compacted"), QStringLiteral("compacted"), false),
                boolColumn(QStringLiteral("can_continue"), QStringLiteral("canContinue"), false),
                textColumn(QStringLiteral("model"), QStringLiteral("model"), true),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::sessionId, &R::role, &R::body, &R::reasoning, &R::citationsJson, &R::toolJson, &R::usageJson,
            &R::mentionsJson, &R::status, &R::compacted, &R::canContinue, &R::model, &R::createdAt });
    return def;
}

} // namespace tessarin::storage
