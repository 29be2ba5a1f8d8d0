#include "app/core/storage/queries/queries_chat.h"
#include "app/platform/errors/try.h"

namespace tessarin::storage::queries {

ChatSessionsCompanion clearedCompaction()
{
    ChatSessionsCompanion values;
    values.set(&ChatSession::compactionSummary, std::nullopt)
        .set(&ChatSession::compactionBoundaryMessageId, std::nullopt)
        .set(&ChatSession::compactionAt, std::nullopt)
        .set(&ChatSession::compactionReason, std::nullopt)
        .set(&ChatSession::compactionModel, std::nullopt)
        .set(&ChatSession::compactionCostUsd, std::nullopt)
        .set(&ChatSession::compactionTokensBefore, std::nullopt)
        .set(&ChatSession::compactionTokensAfter, std::nullopt)
        .set(&ChatSession::compactionTurnCount, std::nullopt);
    return values;
}

namespace {

    QString const nonEmptyTail = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM chat_messages WHERE session_id = chat_sessions.id) ORDER BY updated_at DESC");

    DbResult<void> discard(DbResult<int> const& done)
    {
        TRY(done);
        return {};
    }

} // namespace

DbResult<std::vector<ChatSession>> chatSessionsFor(Connection& db, QString const& scopeId, UserId const& userId)
{
    std::vector<SqlValue> params { scopeId };
    QString where = QStringLiteral("WHERE scope_id = ? AND ") + userFilter(userId, params)
        + QStringLiteral(" ORDER BY updated_at DESC");
    return selectRows<ChatSession>(db, where, params);
}

DbResult<std::vector<ChatSession>> allChatSessionsFor(Connection& db, UserId const& userId)
{
    std::vector<SqlValue> params;
    QString where = QStringLiteral("WHERE ") + userFilter(userId, params) + QStringLiteral(" ORDER BY updated_at DESC");
    return selectRows<ChatSession>(db, where, params);
}

DbResult<std::vector<ChatSession>> chatSessionsForScopes(
    Connection& db, QStringList const& scopeIds, UserId const& userId)
{
    auto ids = cleanIds(scopeIds);
    if (ids.isEmpty())
        return std::vector<ChatSession> {};
    std::vector<SqlValue> params(ids.begin(), ids.end());
    QString where = QStringLiteral("WHERE scope_id IN (") + placeholders(ids.size()) + QStringLiteral(") AND ")
        + userFilter(userId, params) + QStringLiteral(" ORDER BY updated_at DESC");
    return selectRows<ChatSession>(db, where, params);
}

DbResult<std::vector<ChatSession>> nonEmptyChatSessions(Connection& db, QString const& scopeId, UserId const& userId)
{
    std::vector<SqlValue> params { scopeId };
    QString sql = QStringLiteral("SELECT * FROM chat_sessions WHERE scope_id = ? AND ") + userFilter(userId, params)
        + nonEmptyTail;
    return readRows<ChatSession>(db.select(sql, params));
}

DbResult<std::vector<ChatSession>> nonEmptyChatSessionsForUser(Connection& db, UserId const& userId)
{
    std::vector<SqlValue> params;
    QString sql = QStringLiteral("SELECT * FROM chat_sessions WHERE ") + userFilter(userId, params) + nonEmptyTail;
    return readRows<ChatSession>(db.select(sql, params));
}

DbResult<QStringList> emptyChatSessionIdsFor(Connection& db, QString const& scopeId, UserId const& userId)
{
    std::vector<SqlValue> params { scopeId };
    QString sql = QStringLiteral("SELECT id FROM chat_sessions WHERE scope_id = ? AND ") + userFilter(userId, params)
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM chat_messages WHERE session_id = chat_sessions.id)");
    auto rows = TRY(db.select(sql, params));
    QStringList ids;
    for (auto const& row : rows)
        if (auto id = row.value(u"id"); id && std::holds_alternative<QString>(*id))
            ids << std::get<QString>(*id);
    return ids;
}

DbResult<bool> chatSessionHasMessages(Connection& db, QString const& sessionId)
{
    auto n = TRY(
        scalarInteger(db, QStringLiteral("SELECT COUNT(*) FROM chat_messages WHERE session_id = ?"), { sessionId }));
    return n > 0;
}

DbResult<std::vector<ChatMessage>> chatMessagesFor(Connection& db, QString const& sessionId)
{
    // Times are whole seconds, so rows of one second keep the order they were stored in.
    return selectRows<ChatMessage>(
        db, QStringLiteral("WHERE session_id = ? ORDER BY created_at ASC, rowid ASC"), { sessionId });
}

DbResult<std::vector<AgentAttachment>> attachmentsForSession(Connection& db, QString const& sessionId)
{
    return selectRows<AgentAttachment>(
        db, QStringLiteral("WHERE session_id = ? ORDER BY created_at ASC, rowid ASC"), { sessionId });
}

DbResult<std::vector<AgentAttachment>> attachmentsForSessions(Connection& db, QStringList const& sessionIds)
{
    auto ids = cleanIds(sessionIds);
    std::vector<AgentAttachment> out;
    // Long id lists are read in chunks so no statement exceeds SQLite's parameter limit.
    constexpr qsizetype chunk = 500;
    for (qsizetype start = 0; start < ids.size(); start += chunk) {
        auto part = ids.mid(start, chunk);
        auto rows = TRY(selectRows<AgentAttachment>(db,
            QStringLiteral("WHERE session_id IN (") + placeholders(part.size()) + QLatin1Char(')'),
            std::vector<SqlValue>(part.begin(), part.end())));
        std::move(rows.begin(), rows.end(), std::back_inserter(out));
    }
    return out;
}

DbResult<std::optional<QString>> revertBoundary(Connection& db, QString const& sessionId)
{
    auto row = TRY(selectOne<ChatSession>(db, QStringLiteral("WHERE id = ?"), { sessionId }));
    if (!row || !row->revertMessageId)
        return std::optional<QString> {};
    QString id = (row)->revertMessageId->trimmed();
    if (id.isEmpty())
        return std::optional<QString> {};
    return std::optional<QString> { id };
}

DbResult<int> moveSessionToWorkspace(Connection& db, QString const& sessionId,
    std::optional<QString> const& workspaceId, QString const& scopeId, QDateTime const& now)
{
    ChatSessionsCompanion values;
    values.set(&ChatSession::workspaceId, workspaceId)
        .set(&ChatSession::scopeId, scopeId)
        .set(&ChatSession::updatedAt, now);
    return updateRows(db, values, QStringLiteral("id = ?"), { sessionId });
}

DbResult<void> deleteSessionsForScope(Connection& db, QString const& scopeId)
{
    return discard(deleteRows<ChatSession>(db, QStringLiteral("scope_id = ?"), { scopeId }));
}

DbResult<void> deleteSessionsForWorkspace(Connection& db, QString const& workspaceId)
{
    return discard(deleteRows<ChatSession>(db, QStringLiteral("workspace_id = ?"), { workspaceId }));
}

DbResult<int> deleteEmptyChatSessions(
    Connection& db, std::optional<QString> const& keepId, QString const& scopeId, UserId const& userId)
{
    auto empty = TRY(emptyChatSessionIdsFor(db, scopeId, userId));
    if (keepId)
        empty.removeAll(*keepId);
    if (empty.isEmpty())
        return 0;
    return db.transaction([&] {
        return forIdChunks(db, empty, [&](QString const& marks, std::vector<SqlValue> params) {
            return deleteRows<ChatSession>(db, QStringLiteral("id IN (") + marks + QLatin1Char(')'), std::move(params));
        });
    });
}

DbResult<void> pruneChat(Connection& db, QString const& scopeId, UserId const& userId)
{
    return db.transaction([&]() -> DbResult<void> {
        auto chats = TRY(chatSessionsFor(db, scopeId, userId));
        for (std::size_t i = maxChatsPerScope; i < chats.size(); ++i)
            TRY(deleteRows<ChatSession>(db, QStringLiteral("id = ?"), { chats[i].id }));
        chats = TRY(chatSessionsFor(db, scopeId, userId));
        if (chats.size() > std::size_t(maxChatsPerScope))
            chats.resize(maxChatsPerScope);
        for (auto const& chat : chats) {
            // Counted first: most chats are under the cap and need not be loaded.
            if (TRY(scalarInteger(
                    db, QStringLiteral("SELECT COUNT(*) FROM chat_messages WHERE session_id = ?"), { chat.id }))
                <= maxMessagesPerChat)
                continue;
            auto messages = TRY(chatMessagesFor(db, chat.id));
            if (messages.size() <= std::size_t(maxMessagesPerChat))
                continue;
            QStringList doomed;
            for (std::size_t i = 0; i < messages.size() - maxMessagesPerChat; ++i)
                doomed << messages[i].id;
            TRY(forIdChunks(db, doomed, [&](QString const& marks, std::vector<SqlValue> params) {
                return deleteRows<ChatMessage>(
                    db, QStringLiteral("id IN (") + marks + QLatin1Char(')'), std::move(params));
            }));
            auto const& boundary = chat.compactionBoundaryMessageId;
            if (boundary && !boundary->isEmpty() && doomed.contains(*boundary)) {
                // The summary stood for messages that are gone; the running spend stays.
                TRY(updateRows(db, clearedCompaction(), QStringLiteral("id = ?"), { chat.id }));
            }
        }
        return {};
    });
}

} // namespace tessarin::storage::queries
