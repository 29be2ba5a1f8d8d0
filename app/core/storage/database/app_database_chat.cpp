#include "app/core/storage/database/app_database.h"

namespace tessarin::storage {

namespace {
    QSet<QString> const chatTables { QStringLiteral("chat_sessions"), QStringLiteral("chat_messages") };
}

QCoro::Task<DbResult<std::vector<ChatSession>>> AppDatabase::chatSessionsFor(QString scopeId, UserId userId)
{
    return run([=](Connection& db) { return queries::chatSessionsFor(db, scopeId, userId); });
}

QCoro::Task<DbResult<std::vector<ChatSession>>> AppDatabase::allChatSessionsFor(UserId userId)
{
    return run([=](Connection& db) { return queries::allChatSessionsFor(db, userId); });
}

QCoro::Task<DbResult<std::vector<ChatSession>>> AppDatabase::chatSessionsForScopes(QStringList scopeIds, UserId userId)
{
    // No scope left after cleaning is answered at once, without the database.
    if (cleanIds(scopeIds).isEmpty())
        co_return std::vector<ChatSession> {};
    // The job is a named local: g++ 12 destroys a lambda temporary inside co_await twice.
    auto job = [=](Connection& db) { return queries::chatSessionsForScopes(db, scopeIds, userId); };
    co_return co_await run(std::move(job));
}

WatchHandle AppDatabase::watchNonEmptyChatSessions(
    QString scopeId, UserId userId, Listener<std::vector<ChatSession>> listener)
{
    return watch<std::vector<ChatSession>>(
        chatTables, [=](Connection& db) { return queries::nonEmptyChatSessions(db, scopeId, userId); },
        std::move(listener));
}

WatchHandle AppDatabase::watchNonEmptyChatSessionsForUser(UserId userId, Listener<std::vector<ChatSession>> listener)
{
    return watch<std::vector<ChatSession>>(
        chatTables, [=](Connection& db) { return queries::nonEmptyChatSessionsForUser(db, userId); },
        std::move(listener));
}

QCoro::Task<DbResult<QStringList>> AppDatabase::emptyChatSessionIdsFor(QString scopeId, UserId userId)
{
    return run([=](Connection& db) { return queries::emptyChatSessionIdsFor(db, scopeId, userId); });
}

QCoro::Task<DbResult<bool>> AppDatabase::chatSessionHasMessages(QString sessionId)
{
    return run([=](Connection& db) { return queries::chatSessionHasMessages(db, sessionId); });
}

QCoro::Task<DbResult<std::vector<ChatMessage>>> AppDatabase::chatMessagesFor(QString sessionId)
{
    return run([=](Connection& db) { return queries::chatMessagesFor(db, sessionId); });
}

QCoro::Task<DbResult<std::vector<AgentAttachment>>> AppDatabase::attachmentsForSession(QString sessionId)
{
    return run([=](Connection& db) { return queries::attachmentsForSession(db, sessionId); });
}

QCoro::Task<DbResult<std::vector<AgentAttachment>>> AppDatabase::attachmentsForSessions(QStringList sessionIds)
{
    // No chat left after cleaning is answered at once, without the database.
    if (cleanIds(sessionIds).isEmpty())
        co_return std::vector<AgentAttachment> {};
    auto job = [=](Connection& db) { return queries::attachmentsForSessions(db, sessionIds); };
    co_return co_await run(std::move(job));
}

WatchHandle AppDatabase::watchRevertBoundary(QString sessionId, Listener<std::optional<QString>> listener)
{
    // A value equal to the one emitted just before is not emitted again.
    auto last = std::make_shared<std::optional<std::optional<QString>>>();
    return watch<std::optional<QString>>(
        { QStringLiteral("chat_sessions") }, [=](Connection& db) { return queries::revertBoundary(db, sessionId); },
        [last, listener = std::move(listener)](DbResult<std::optional<QString>> value) {
            if (value) {
                if (*last && **last == *value)
                    return;
                *last = *value;
            }
            listener(std::move(value));
        });
}

QCoro::Task<DbResult<int>> AppDatabase::moveSessionToWorkspace(
    QString sessionId, std::optional<QString> workspaceId, QString scopeId)
{
    return run([=, now = now()](Connection& db) {
        return queries::moveSessionToWorkspace(db, sessionId, workspaceId, scopeId, now);
    });
}

QCoro::Task<DbResult<void>> AppDatabase::deleteSessionsForScope(QString scopeId)
{
    return run([=](Connection& db) { return queries::deleteSessionsForScope(db, scopeId); });
}

QCoro::Task<DbResult<void>> AppDatabase::deleteSessionsForWorkspace(QString workspaceId)
{
    return run([=](Connection& db) { return queries::deleteSessionsForWorkspace(db, workspaceId); });
}

QCoro::Task<DbResult<int>> AppDatabase::deleteEmptyChatSessions(
    std::optional<QString> keepId, QString scopeId, UserId userId)
{
    return run([=](Connection& db) { return queries::deleteEmptyChatSessions(db, keepId, scopeId, userId); });
}

QCoro::Task<DbResult<void>> AppDatabase::pruneChat(QString scopeId, UserId userId)
{
    return run([=](Connection& db) { return queries::pruneChat(db, scopeId, userId); });
}

} // namespace tessarin::storage
