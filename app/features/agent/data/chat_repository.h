#pragma once

// The one service through which the assistant's chats are stored: chats per scope and per
// signed-in user, their messages and attachments, the run stamps, the staged rewind, branches,
// the compaction record and retention (30 chats per scope, 200 messages per chat). Every
// operation returns when its statements have completed; database failures reach the caller as
// ChatStoreError.

#include "app/core/storage/database/app_database.h"
#include "app/features/agent/data/agent_image_store.h"
#include "app/features/agent/data/session_compaction.h"
#include "app/features/agent/model/agent_turn.h"
#include "app/features/agent/model/file_attachment.h"
#include "app/platform/errors/errors.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace tessarin::agent::data {

using storage::ChatMessage;
using storage::ChatSession;
using storage::UserId;

class ChatStoreError : public errors::AppException {
public:
    using AppException::AppException;
};

// The last outcome a released run leaves on its chat.
struct RunOutcomes {
    static constexpr char const* succeeded = "succeeded";
    static constexpr char const* failed = "failed";
    static constexpr char const* cancelled = "cancelled";
    static constexpr char const* interrupted = "interrupted";
};

// The optional parts of a stored answer. A creation time is given when a deleted message is
// restored in its place; otherwise the message is stamped now.
struct AssistantMessageFields {
    bool canContinue = false;
    QStringList citations;
    bool compacted = false;
    std::optional<QString> model;
    QString reasoning;
    std::vector<model::AgentToolActivity> toolActivity;
    std::optional<model::AgentTokenUsage> usage;
    std::optional<QDateTime> createdAt;
};

// What updateAssistantMessage writes; absent values leave their columns alone.
struct AssistantMessageUpdate {
    std::optional<QString> text;
    std::optional<QString> reasoning;
    std::optional<QStringList> citations;
    std::optional<std::vector<model::AgentToolActivity>> toolActivity;
    std::optional<model::AgentTokenUsage> usage;
    std::optional<QString> status;
    std::optional<bool> compacted;
    std::optional<bool> canContinue;
};

struct CompactionInput {
    QString boundaryMessageId;
    QString summary;
    QString reason;
    std::optional<QString> model;
    double costUsd = 0;
    std::int64_t tokensBefore = 0;
    std::int64_t tokensAfter = 0;
    std::int64_t turnCount = 0;
};

class ChatRepository {
public:
    ChatRepository(std::shared_ptr<storage::AppDatabase> database, std::shared_ptr<AgentImageStore> images);

    storage::AppDatabase& database() const { return *m_db; }

    // Reading.
    QCoro::Task<std::optional<ChatSession>> sessionById(QString id);
    QCoro::Task<std::vector<ChatSession>> tornSessions();
    QCoro::Task<std::vector<ChatSession>> allSessionsFor(UserId userId);
    QCoro::Task<std::vector<ChatSession>> sessionsForScopes(QStringList scopeIds, UserId userId);
    QCoro::Task<std::optional<QString>> workspacePathFor(UserId userId);
    // A chat's messages and attachments in the order they were stored.
    QCoro::Task<std::vector<ChatMessage>> messagesFor(QString chatId);
    QCoro::Task<std::vector<storage::AgentAttachment>> attachmentsFor(QString chatId);

    // Chats.
    QCoro::Task<ChatSession> createSession(QString scopeId, UserId userId,
        std::optional<QString> playbookId = std::nullopt, std::optional<QString> workspaceId = std::nullopt);
    QCoro::Task<> renameSession(QString id, QString title);
    QCoro::Task<bool> renameSessionIfCurrent(QString id, QString expectedTitle, QString newTitle);
    QCoro::Task<> setSessionPlaybook(QString id, std::optional<QString> playbookId);
    QCoro::Task<> setWorkspacePath(UserId userId, std::optional<QString> path);
    QCoro::Task<> touchSession(QString id);
    QCoro::Task<> markViewed(QString id, QDateTime time);
    QCoro::Task<> claimRun(QString id);
    QCoro::Task<> releaseRun(QString id, QString outcome);
    QCoro::Task<> clearRunningSince(QString id);
    QCoro::Task<> stageRestore(QString id, QString messageId);
    QCoro::Task<> clearRestore(QString id);
    // Deletes the staged message and every later one; the ids deleted, in message order.
    QCoro::Task<QStringList> commitRestoreOnSend(QString id);
    QCoro::Task<ChatSession> branchSession(QString sourceId, QString messageId);
    QCoro::Task<> deleteSession(QString id);
    QCoro::Task<> deleteSessions(QStringList ids);
    QCoro::Task<QSet<QString>> allAttachmentSourcePaths();
    QCoro::Task<SessionCompaction> saveCompaction(QString id, CompactionInput compaction);
    QCoro::Task<> clearCompaction(QString id);
    QCoro::Task<> clearCompactionIfBoundaryGone(QString id);
    QCoro::Task<> pruneChatForSession(QString id);

    // Messages.
    QCoro::Task<ChatMessage> appendUserMessage(QString messageId, std::vector<model::AgentMessageMention> mentions,
        QString chatId, QString text, QString status = QStringLiteral("done"),
        std::optional<QDateTime> createdAt = std::nullopt);
    QCoro::Task<ChatMessage> appendAssistantMessage(
        QString messageId, QString chatId, QString status, QString text, AssistantMessageFields fields = {});
    QCoro::Task<> updateAssistantMessage(QString messageId, AssistantMessageUpdate update);
    QCoro::Task<> markMessageStarted(QString messageId);
    QCoro::Task<> deleteMessage(QString messageId);
    QCoro::Task<> addAttachments(
        std::vector<model::AgentFileAttachment> attachments, QString messageId, QString chatId);

private:
    template <class F>
    auto job(F f) -> QCoro::Task<typename std::invoke_result_t<F&, storage::Connection&>::value_type>;

    std::shared_ptr<storage::AppDatabase> m_db;
    std::shared_ptr<AgentImageStore> m_images;
};

} // namespace tessarin::agent::data
