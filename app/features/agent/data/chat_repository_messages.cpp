#include "app/features/agent/data/chat_encodings.h"
#include "app/features/agent/data/chat_store_jobs.h"

#include "app/core/storage/database/local_id.h"

namespace tessarin::agent::data {

using namespace tessarin::storage;
using namespace tessarin::agent::model;

namespace {

    DbResult<std::optional<ChatMessage>> messageById(Connection& db, QString const& id)
    {
        return selectOne<ChatMessage>(db, QStringLiteral("WHERE id = ?"), { id });
    }

} // namespace

QCoro::Task<ChatMessage> ChatRepository::appendUserMessage(QString messageId, std::vector<AgentMessageMention> mentions,
    QString chatId, QString text, QString status, std::optional<QDateTime> createdAt)
{
    QDateTime const now = m_db->now();
    ChatMessagesCompanion row;
    row.set(&ChatMessage::id, messageId)
        .set(&ChatMessage::sessionId, chatId)
        .set(&ChatMessage::role, QStringLiteral("user"))
        .set(&ChatMessage::body, text)
        .set(&ChatMessage::mentionsJson, encodeMentions(mentions))
        .set(&ChatMessage::status, status)
        .set(&ChatMessage::createdAt, createdAt.value_or(now));
    // Inserted, touched and read back as separate statements; a failed insert touches nothing.
    auto insert = [row](Connection& db) { return insertRow(db, row); };
    co_await job(std::move(insert));
    co_await touchSession(chatId);
    auto readBack = [messageId](Connection& db) { return messageById(db, messageId); };
    auto const stored = co_await job(std::move(readBack));
    if (!stored)
        throw ChatStoreError(QStringLiteral("Message not found: ") + messageId);
    co_return *stored;
}

QCoro::Task<ChatMessage> ChatRepository::appendAssistantMessage(
    QString messageId, QString chatId, QString status, QString text, AssistantMessageFields fields)
{
    QDateTime const now = m_db->now();
    ChatMessagesCompanion row;
    row.set(&ChatMessage::id, messageId)
        .set(&ChatMessage::sessionId, chatId)
        .set(&ChatMessage::role, QStringLiteral("assistant"))
        .set(&ChatMessage::body, text)
        .set(&ChatMessage::reasoning, fields.reasoning)
        .set(&ChatMessage::citationsJson, encodeCitations(fields.citations))
        .set(&ChatMessage::toolJson, encodeTools(fields.toolActivity, now))
        .set(&ChatMessage::usageJson, fields.usage ? std::optional(fields.usage->encode()) : std::nullopt)
        .set(&ChatMessage::status, status)
        .set(&ChatMessage::compacted, fields.compacted)
        .set(&ChatMessage::canContinue, fields.canContinue)
        .set(&ChatMessage::model, fields.model)
        .set(&ChatMessage::createdAt, fields.createdAt.value_or(now));
    auto insert = [row](Connection& db) { return insertRow(db, row); };
    co_await job(std::move(insert));
    co_await touchSession(chatId);
    co_await pruneChatForSession(chatId);
    // The cap may have taken the answer itself only if it were the oldest of 201, which a
    // new answer never is; a restored old answer can be, and then there is nothing to return.
    auto readBack = [messageId](Connection& db) { return messageById(db, messageId); };
    auto const stored = co_await job(std::move(readBack));
    if (!stored)
        throw ChatStoreError(QStringLiteral("Message not found: ") + messageId);
    co_return *stored;
}

QCoro::Task<> ChatRepository::updateAssistantMessage(QString messageId, AssistantMessageUpdate update)
{
    ChatMessagesCompanion values;
    if (update.text)
        values.set(&ChatMessage::body, *update.text);
    if (update.reasoning)
        values.set(&ChatMessage::reasoning, *update.reasoning);
    if (update.citations)
        values.set(&ChatMessage::citationsJson, encodeCitations(*update.citations));
    if (update.toolActivity)
        values.set(&ChatMessage::toolJson, encodeTools(*update.toolActivity, m_db->now()));
    if (update.usage)
        values.set(&ChatMessage::usageJson, std::optional(update.usage->encode()));
    if (update.status)
        values.set(&ChatMessage::status, *update.status);
    if (update.compacted)
        values.set(&ChatMessage::compacted, *update.compacted);
    if (update.canContinue)
        values.set(&ChatMessage::canContinue, *update.canContinue);
    auto work = [messageId, values](
                    Connection& db) { return updateRows(db, values, QStringLiteral("id = ?"), { messageId }); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::markMessageStarted(QString messageId)
{
    ChatMessagesCompanion values;
    values.set(&ChatMessage::status, QStringLiteral("done"));
    auto work = [messageId, values](
                    Connection& db) { return updateRows(db, values, QStringLiteral("id = ?"), { messageId }); };
    co_await job(std::move(work));
}

QCoro::Task<> ChatRepository::deleteMessage(QString messageId)
{
    auto work = [messageId](Connection& db) -> DbResult<std::optional<QString>> {
        auto const message = TRY(messageById(db, messageId));
        if (!message)
            return std::optional<QString> {};
        TRY(deleteRows<ChatMessage>(db, QStringLiteral("id = ?"), { messageId }));
        return std::optional(message->sessionId);
    };
    auto const chatId = co_await job(std::move(work));
    if (chatId)
        co_await clearCompactionIfBoundaryGone(*chatId);
}

QCoro::Task<> ChatRepository::addAttachments(
    std::vector<AgentFileAttachment> attachments, QString messageId, QString chatId)
{
    if (attachments.empty())
        co_return;
    QDateTime const now = m_db->now();
    for (auto const& attachment : attachments) {
        QString id = attachment.id.trimmed();
        if (id.isEmpty())
            id = newLocalId(QStringLiteral("file"));
        AgentAttachmentsCompanion row;
        row.set(&AgentAttachment::id, id)
            .set(&AgentAttachment::sessionId, chatId)
            .set(&AgentAttachment::messageId, messageId)
            .set(&AgentAttachment::fileName, attachment.fileName)
            .set(&AgentAttachment::mime, attachment.mime)
            .set(&AgentAttachment::sourcePath, attachment.sourcePath)
            .set(&AgentAttachment::sizeBytes, attachment.sizeBytes)
            .set(&AgentAttachment::textContent, attachment.textContent)
            .set(&AgentAttachment::truncated, attachment.truncated)
            .set(&AgentAttachment::kind, agentAttachmentKindName(attachment.kind))
            .set(&AgentAttachment::itemCount, attachment.itemCount)
            .set(&AgentAttachment::createdAt, now);
        auto work = [row](Connection& db) { return insertRow(db, row, InsertMode::OrIgnore); };
        co_await job(std::move(work));
    }
    co_await touchSession(chatId);
}

} // namespace tessarin::agent::data
