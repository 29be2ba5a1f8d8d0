#include "app/features/agent/data/chat_encodings.h"
#include "app/features/agent/data/chat_store_jobs.h"
#include "app/features/agent/data/chat_titles.h"

#include "app/core/storage/database/local_id.h"
#include "app/core/storage/database/query_helpers.h"

#include <QHash>

namespace tessarin::agent::data {

using namespace tessarin::storage;

namespace jobs {

    DbResult<int> updateSession(Connection& db, QString const& id, ChatSessionsCompanion const& values)
    {
        return updateRows(db, values, QStringLiteral("id = ?"), { id });
    }

    DbResult<std::optional<ChatSession>> sessionRow(Connection& db, QString const& id)
    {
        return selectOne<ChatSession>(db, QStringLiteral("WHERE id = ?"), { id });
    }

    DbResult<void> touch(Connection& db, QString const& id, QDateTime const& now)
    {
        ChatSessionsCompanion values;
        values.set(&ChatSession::updatedAt, now);
        TRY(updateSession(db, id, values));
        return {};
    }

    DbResult<void> pruneChatForSession(Connection& db, QString const& id)
    {
        auto const count
            = TRY(scalarInteger(db, QStringLiteral("SELECT COUNT(*) FROM chat_messages WHERE session_id = ?"), { id }));
        if (count <= queries::maxMessagesPerChat)
            return {};
        return db.transaction([&]() -> DbResult<void> {
            auto const messages = TRY(queries::chatMessagesFor(db, id));
            QStringList removed;
            for (std::size_t i = 0; i + queries::maxMessagesPerChat < messages.size(); ++i)
                removed << messages[i].id;
            TRY(forIdChunks(db, removed, [&](QString const& marks, std::vector<SqlValue> params) {
                return deleteRows<ChatMessage>(
                    db, QStringLiteral("id IN (") + marks + QLatin1Char(')'), std::move(params));
            }));
            auto const session = TRY(sessionRow(db, id));
            if (!session)
                return {};
            if (session->revertMessageId && removed.contains(*session->revertMessageId)) {
                ChatSessionsCompanion values;
                values.set(&ChatSession::revertMessageId, std::nullopt);
                TRY(updateSession(db, id, values));
            }
            auto const& boundary = session->compactionBoundaryMessageId;
            if (boundary && removed.contains(*boundary))
                TRY(updateSession(db, id, queries::clearedCompaction()));
            return {};
        });
    }

    DbResult<void> clearCompactionIfBoundaryGone(Connection& db, QString const& id)
    {
        auto const session = TRY(sessionRow(db, id));
        if (!session)
            return {};
        QString const boundary = session->compactionBoundaryMessageId.value_or(QString()).trimmed();
        if (boundary.isEmpty())
            return {};
        auto const message = TRY(selectOne<ChatMessage>(db, QStringLiteral("WHERE id = ?"), { boundary }));
        if (!message)
            TRY(updateSession(db, id, queries::clearedCompaction()));
        return {};
    }

} // namespace jobs

namespace {

    // What a branch copies: its new row, messages and attachment rows, or the reason it cannot.
    struct BranchPlan {
        QString error;
        ChatSessionsCompanion session;
        std::vector<ChatMessagesCompanion> messages;
        std::vector<AgentAttachmentsCompanion> attachments;
        QString newId;
        QString scopeId;
        UserId userId;
    };

    DbResult<BranchPlan> planBranch(Connection& db, QString const& sourceId, QString const& messageId, QDateTime now)
    {
        BranchPlan plan;
        auto const source = TRY(jobs::sessionRow(db, sourceId));
        if (!source) {
            plan.error = QStringLiteral("Source session not found: ") + sourceId;
            return plan;
        }
        auto const messages = TRY(queries::chatMessagesFor(db, sourceId));
        auto const chosen
            = std::find_if(messages.begin(), messages.end(), [&](ChatMessage const& m) { return m.id == messageId; });
        if (chosen == messages.end()) {
            plan.error = QStringLiteral("Message not found in session: ") + messageId;
            return plan;
        }
        std::vector<ChatMessage> const kept(messages.begin(), chosen + 1);
        QHash<QString, QString> mapped;
        QString firstUserText;
        for (auto const& message : kept) {
            mapped.insert(message.id, newLocalId(QStringLiteral("msg")));
            if (firstUserText.isEmpty() && message.role == u"user" && !message.body.trimmed().isEmpty())
                firstUserText = message.body;
        }
        plan.newId = newLocalId(QStringLiteral("chat"));
        plan.scopeId = source->scopeId;
        plan.userId = source->userId;

        auto& row = plan.session;
        row.set(&ChatSession::id, plan.newId)
            .set(&ChatSession::scopeId, source->scopeId)
            .set(&ChatSession::userId, source->userId)
            .set(&ChatSession::workspaceId, std::nullopt)
            .set(&ChatSession::title, branchTitleFor(source->title, firstUserText))
            .set(&ChatSession::model, source->model)
            .set(&ChatSession::playbookId, source->playbookId)
            .set(&ChatSession::createdAt, now)
            .set(&ChatSession::updatedAt, now);
        // The compaction comes along only when its boundary message does.
        auto const compaction = SessionCompaction::fromSession(source);
        if (compaction && mapped.contains(compaction->boundaryMessageId)) {
            row.set(&ChatSession::compactionSummary, compaction->summary)
                .set(&ChatSession::compactionBoundaryMessageId, mapped.value(compaction->boundaryMessageId))
                .set(&ChatSession::compactionAt, compaction->compactedAt)
                .set(&ChatSession::compactionReason, compaction->reason)
                .set(&ChatSession::compactionModel, compaction->model)
                .set(&ChatSession::compactionCostUsd, compaction->costUsd)
                .set(&ChatSession::compactionSpendUsd, compaction->spendUsd)
                .set(&ChatSession::compactionTokensBefore, compaction->tokensBefore)
                .set(&ChatSession::compactionTokensAfter, compaction->tokensAfter)
                .set(&ChatSession::compactionTurnCount, compaction->turnCount);
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            auto const& message = kept[i];
            ChatMessagesCompanion copy;
            copy.set(&ChatMessage::id, mapped.value(message.id))
                .set(&ChatMessage::sessionId, plan.newId)
                .set(&ChatMessage::role, message.role)
                .set(&ChatMessage::body, message.body)
                .set(&ChatMessage::reasoning, message.reasoning)
                .set(&ChatMessage::citationsJson, message.citationsJson)
                .set(&ChatMessage::toolJson, message.toolJson)
                .set(&ChatMessage::usageJson, message.usageJson)
                .set(&ChatMessage::mentionsJson, message.mentionsJson)
                .set(&ChatMessage::status, message.status)
                .set(&ChatMessage::compacted, message.compacted)
                .set(&ChatMessage::canContinue, message.canContinue)
                .set(&ChatMessage::model, message.model)
                .set(&ChatMessage::createdAt, now.addMSecs(qint64(i)));
            plan.messages.push_back(std::move(copy));
        }
        auto const attachments = TRY(queries::attachmentsForSession(db, sourceId));
        qint64 j = 0;
        for (auto const& attachment : attachments) {
            if (!attachment.messageId || !mapped.contains(*attachment.messageId))
                continue;
            AgentAttachmentsCompanion copy;
            copy.set(&AgentAttachment::id, newLocalId(QStringLiteral("file")))
                .set(&AgentAttachment::sessionId, plan.newId)
                .set(&AgentAttachment::messageId, mapped.value(*attachment.messageId))
                .set(&AgentAttachment::fileName, attachment.fileName)
                .set(&AgentAttachment::mime, attachment.mime)
                .set(&AgentAttachment::sourcePath, attachment.sourcePath)
                .set(&AgentAttachment::sizeBytes, attachment.sizeBytes)
                .set(&AgentAttachment::textContent, attachment.textContent)
                .set(&AgentAttachment::truncated, attachment.truncated)
                .set(&AgentAttachment::kind, attachment.kind)
                .set(&AgentAttachment::itemCount, attachment.itemCount)
                .set(&AgentAttachment::createdAt, now.addMSecs(j++));
            plan.attachments.push_back(std::move(copy));
        }
        return plan;
    }

    QStringList trimmedPaths(std::vector<AgentAttachment> const& rows)
    {
        QStringList out;
        for (auto const& row : rows)
            if (QString const path = row.sourcePath.value_or(QString()).trimmed(); !path.isEmpty())
                out << path;
        return out;
    }

} // namespace

ChatRepository::ChatRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<AgentImageStore> images)
    : m_db(std::move(database))
    , m_images(std::move(images))
{
}

QCoro::Task<std::optional<ChatSession>> ChatRepository::sessionById(QString id)
{
    auto work = [id](Connection& db) { return jobs::sessionRow(db, id); };
    co_return co_await job(std::move(work));
}

QCoro::Task<std::vector<ChatSession>> ChatRepository::tornSessions()
{
    auto work
        = [](Connection& db) { return selectRows<ChatSession>(db, QStringLiteral("WHERE running_since IS NOT NULL")); };
    co_return co_await job(std::move(work));
}

QCoro::Task<std::vector<ChatSession>> ChatRepository::allSessionsFor(UserId userId)
{
    co_return need(co_await m_db->allChatSessionsFor(userId));
}

QCoro::Task<std::vector<ChatSession>> ChatRepository::sessionsForScopes(QStringList scopeIds, UserId userId)
{
    co_return need(co_await m_db->chatSessionsForScopes(scopeIds, userId));
}

QCoro::Task<std::optional<QString>> ChatRepository::workspacePathFor(UserId userId)
{
    auto const row = need(co_await m_db->workspaceFor(userId));
    if (!row || row->path.trimmed().isEmpty())
        co_return std::nullopt;
    co_return row->path.trimmed();
}

QCoro::Task<std::vector<ChatMessage>> ChatRepository::messagesFor(QString chatId)
{
    co_return need(co_await m_db->chatMessagesFor(chatId));
}

QCoro::Task<std::vector<AgentAttachment>> ChatRepository::attachmentsFor(QString chatId)
{
    co_return need(co_await m_db->attachmentsForSession(chatId));
}

QCoro::Task<ChatSession> ChatRepository::createSession(
    QString scopeId, UserId userId, std::optional<QString> playbookId, std::optional<QString> workspaceId)
{
    QString const id = newLocalId(QStringLiteral("chat"));
    QDateTime const now = m_db->now();
    QString scope = scopeId.trimmed();
    if (scope.isEmpty())
        scope = QStringLiteral("global");
    ChatSessionsCompanion row;
    row.set(&ChatSession::id, id)
        .set(&ChatSession::scopeId, scope)
        .set(&ChatSession::userId, userId)
        .set(&ChatSession::workspaceId, workspaceId ? workspaceId : workspaceIdFromScope(scope))
        .set(&ChatSession::title, QString::fromUtf16(newChatTitle))
        .set(&ChatSession::model, std::nullopt)
        .set(&ChatSession::playbookId, playbookId)
        .set(&ChatSession::createdAt, now)
        .set(&ChatSession::updatedAt, now);
    auto work = [row, id](Connection& db) -> DbResult<ChatSession> {
        TRY(insertRow(db, row));
        auto const stored = TRY(jobs::sessionRow(db, id));
        if (!stored)
            return storageFailure(StorageErrorKind::BadRow, QStringLiteral("The new chat could not be read back"));
        return *stored;
    };
    auto const created = co_await job(std::move(work));
    auto prune = m_db->pruneChat(created.scopeId, created.userId);
    need(co_await prune);
    co_return created;
}

QCoro::Task<> ChatRepository::renameSession(QString id, QString title)
{
    QString const normalized = normalizeSessionTitle(title);
    if (normalized.isEmpty())
        co_return;
    ChatSessionsCompanion values;
    values.set(&ChatSession::title, normalized);
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
}

QCoro::Task<bool> ChatRepository::renameSessionIfCurrent(QString id, QString expectedTitle, QString newTitle)
{
    QString const normalized = normalizeSessionTitle(newTitle);
    if (normalized.isEmpty())
        co_return false;
    ChatSessionsCompanion values;
    values.set(&ChatSession::title, normalized);
    QString const expected = expectedTitle.trimmed();
    auto work = [id, values, expected](Connection& db) {
        return updateRows(db, values, QStringLiteral("id = ? AND title = ?"), { id, expected });
    };
    int const changed = co_await job(std::move(work));
    co_return changed > 0;
}

QCoro::Task<> ChatRepository::setSessionPlaybook(QString id, std::optional<QString> playbookId)
{
    QString const trimmed = playbookId.value_or(QString()).trimmed();
    ChatSessionsCompanion values;
    values.set(&ChatSession::playbookId, trimmed.isEmpty() ? std::nullopt : std::optional(trimmed));
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::setWorkspacePath(UserId userId, std::optional<QString> path)
{
    QString const trimmed = path.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        need(co_await m_db->deleteWorkspace(userId));
    else
        need(co_await m_db->upsertWorkspace(userId, trimmed));
}

QCoro::Task<> ChatRepository::touchSession(QString id)
{
    auto work = [id, now = m_db->now()](Connection& db) { return jobs::touch(db, id, now); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::markViewed(QString id, QDateTime time)
{
    auto work = [id, time](Connection& db) -> DbResult<void> {
        auto const row = TRY(jobs::sessionRow(db, id));
        // The stamp only moves forward.
        if (!row || (row->lastViewedAt && !(time > *row->lastViewedAt)))
            return {};
        ChatSessionsCompanion values;
        values.set(&ChatSession::lastViewedAt, time);
        TRY(jobs::updateSession(db, id, values));
        return {};
    };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::claimRun(QString id)
{
    QDateTime const now = m_db->now();
    ChatSessionsCompanion values;
    values.set(&ChatSession::runningSince, now).set(&ChatSession::updatedAt, now);
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::releaseRun(QString id, QString outcome)
{
    QDateTime const now = m_db->now();
    ChatSessionsCompanion values;
    values.set(&ChatSession::lastAnswerAt, now)
        .set(&ChatSession::runningSince, std::nullopt)
        .set(&ChatSession::lastOutcome, outcome)
        .set(&ChatSession::updatedAt, now);
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::clearRunningSince(QString id)
{
    ChatSessionsCompanion values;
    values.set(&ChatSession::runningSince, std::nullopt);
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::stageRestore(QString id, QString messageId)
{
    ChatSessionsCompanion values;
    values.set(&ChatSession::revertMessageId, messageId).set(&ChatSession::updatedAt, m_db->now());
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::clearRestore(QString id)
{
    ChatSessionsCompanion values;
    values.set(&ChatSession::revertMessageId, std::nullopt);
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
}

QCoro::Task<QStringList> ChatRepository::commitRestoreOnSend(QString id)
{
    QDateTime const now = m_db->now();
    auto work = [id, now](Connection& db) -> DbResult<QStringList> {
        auto const session = TRY(jobs::sessionRow(db, id));
        if (!session || !session->revertMessageId || session->revertMessageId->isEmpty())
            return QStringList {};
        auto const messages = TRY(queries::chatMessagesFor(db, id));
        auto const staged = std::find_if(
            messages.begin(), messages.end(), [&](ChatMessage const& m) { return m.id == *session->revertMessageId; });
        ChatSessionsCompanion cleared;
        cleared.set(&ChatSession::revertMessageId, std::nullopt);
        if (staged == messages.end()) {
            // The staged message is gone already: the rewind is dropped and nothing deleted.
            TRY(jobs::updateSession(db, id, cleared));
            return QStringList {};
        }
        QStringList ids;
        for (auto it = staged; it != messages.end(); ++it)
            ids << it->id;
        QString const boundary = session->compactionBoundaryMessageId.value_or(QString()).trimmed();
        bool const boundaryGone = !boundary.isEmpty() && ids.contains(boundary);
        TRY(db.transaction([&]() -> DbResult<void> {
            TRY(forIdChunks(db, ids, [&](QString const& marks, std::vector<SqlValue> params) {
                return deleteRows<ChatMessage>(
                    db, QStringLiteral("id IN (") + marks + QLatin1Char(')'), std::move(params));
            }));
            cleared.set(&ChatSession::updatedAt, now);
            TRY(jobs::updateSession(db, id, cleared));
            if (boundaryGone)
                TRY(jobs::updateSession(db, id, queries::clearedCompaction()));
            return {};
        }));
        return ids;
    };
    co_return co_await job(std::move(work));
}

QCoro::Task<ChatSession> ChatRepository::branchSession(QString sourceId, QString messageId)
{
    QDateTime const now = m_db->now();
    auto work = [sourceId, messageId, now](Connection& db) -> DbResult<BranchPlan> {
        auto plan = TRY(planBranch(db, sourceId, messageId, now));
        if (!plan.error.isEmpty())
            return plan;
        // One transaction: a failure leaves no partial branch.
        TRY(db.transaction([&]() -> DbResult<void> {
            TRY(insertRow(db, plan.session));
            for (auto const& message : plan.messages)
                TRY(insertRow(db, message));
            for (auto const& attachment : plan.attachments)
                TRY(insertRow(db, attachment));
            return {};
        }));
        return plan;
    };
    auto const branch = co_await job(std::move(work));
    if (!branch.error.isEmpty())
        throw ChatStoreError(branch.error);
    need(co_await m_db->pruneChat(branch.scopeId, branch.userId));
    auto const row = co_await sessionById(branch.newId);
    if (!row)
        throw ChatStoreError(QStringLiteral("Source session not found: ") + sourceId);
    co_return *row;
}

QCoro::Task<> ChatRepository::deleteSession(QString id)
{
    QStringList ids;
    ids << id;
    co_await deleteSessions(std::move(ids));
}

QCoro::Task<> ChatRepository::deleteSessions(QStringList ids)
{
    QStringList const clean = cleanIds(ids);
    if (clean.isEmpty())
        co_return;
    auto const attachments = need(co_await m_db->attachmentsForSessions(clean));
    auto work = [clean](Connection& db) {
        return db.transaction([&] {
            return forIdChunks(db, clean, [&](QString const& marks, std::vector<SqlValue> params) {
                return deleteRows<ChatSession>(
                    db, QStringLiteral("id IN (") + marks + QLatin1Char(')'), std::move(params));
            });
        });
    };
    co_await job(std::move(work));
    QStringList const candidates = trimmedPaths(attachments);
    if (candidates.isEmpty() || !m_images)
        co_return;
    // The chats stay deleted whatever happens to the stored images.
    try {
        auto const inUse = co_await allAttachmentSourcePaths();
        QStringList orphans;
        for (auto const& path : candidates)
            if (!inUse.contains(path) && !orphans.contains(path))
                orphans << path;
        if (!orphans.isEmpty())
            co_await m_images->deletePaths(orphans);
    } catch (...) {
    }
}

QCoro::Task<QSet<QString>> ChatRepository::allAttachmentSourcePaths()
{
    auto work = [](Connection& db) -> DbResult<std::vector<ResultRow>> {
        return db.select(
            QStringLiteral("SELECT DISTINCT source_path FROM agent_attachments WHERE source_path IS NOT NULL"));
    };
    auto const rows = co_await job(std::move(work));
    QSet<QString> paths;
    for (auto const& row : rows)
        if (auto value = row.value(u"source_path"); value && std::holds_alternative<QString>(*value))
            if (QString const path = std::get<QString>(*value).trimmed(); !path.isEmpty())
                paths.insert(path);
    co_return paths;
}

QCoro::Task<SessionCompaction> ChatRepository::saveCompaction(QString id, CompactionInput compaction)
{
    QDateTime const now = m_db->now();
    auto const session = co_await sessionById(id);
    if (!session)
        throw ChatStoreError(QStringLiteral("Session not found: ") + id);
    SessionCompaction record;
    record.summary = compaction.summary;
    record.boundaryMessageId = compaction.boundaryMessageId;
    record.compactedAt = now;
    record.reason = compaction.reason;
    record.turnCount = compaction.turnCount;
    record.model = compaction.model.value_or(QString());
    record.costUsd = compaction.costUsd;
    record.spendUsd = session->compactionSpendUsd.value_or(0) + compaction.costUsd;
    record.tokensBefore = compaction.tokensBefore;
    record.tokensAfter = compaction.tokensAfter;
    ChatSessionsCompanion values;
    values.set(&ChatSession::compactionSummary, record.summary)
        .set(&ChatSession::compactionBoundaryMessageId, record.boundaryMessageId)
        .set(&ChatSession::compactionAt, now)
        .set(&ChatSession::compactionReason, record.reason)
        .set(&ChatSession::compactionModel, compaction.model)
        .set(&ChatSession::compactionCostUsd, record.costUsd)
        .set(&ChatSession::compactionSpendUsd, record.spendUsd)
        .set(&ChatSession::compactionTokensBefore, record.tokensBefore)
        .set(&ChatSession::compactionTokensAfter, record.tokensAfter)
        .set(&ChatSession::compactionTurnCount, record.turnCount)
        .set(&ChatSession::updatedAt, now);
    auto work = [id, values](Connection& db) { return jobs::updateSession(db, id, values); };
    co_await job(std::move(work));
    co_return record;
}

QCoro::Task<> ChatRepository::clearCompaction(QString id)
{
    auto work = [id](Connection& db) { return jobs::updateSession(db, id, queries::clearedCompaction()); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::clearCompactionIfBoundaryGone(QString id)
{
    auto work = [id](Connection& db) { return jobs::clearCompactionIfBoundaryGone(db, id); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::pruneChatForSession(QString id)
{
    auto work = [id](Connection& db) { return jobs::pruneChatForSession(db, id); };
    co_await job(std::move(work));
}

} // namespace tessarin::agent::data
