#pragma once

// The assistant's chats and their messages.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "chat_sessions"
struct ChatSession {
    QString id;
    QString scopeId;
    std::optional<QString> userId;
    std::optional<QString> workspaceId;
    QString title;
    std::optional<QString> model;
    std::optional<QString> playbookId;
    std::optional<QString> revertMessageId;
    std::optional<QDateTime> lastAnswerAt;
    std::optional<QDateTime> lastViewedAt;
    std::optional<QDateTime> runningSince;
    std::optional<QString> lastOutcome;
    std::optional<QString> compactionSummary;
    std::optional<QString> compactionBoundaryMessageId;
    std::optional<QDateTime> compactionAt;
    std::optional<QString> compactionReason;
    std::optional<QString> compactionModel;
    std::optional<double> compactionCostUsd;
    std::optional<double> compactionSpendUsd;
    std::optional<qint64> compactionTokensBefore;
    std::optional<qint64> compactionTokensAfter;
    std::optional<qint64> compactionTurnCount;
    QDateTime createdAt;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(ChatSession)
};

using ChatSessionsCompanion = Companion<ChatSession>;

// "chat_messages"
struct ChatMessage {
    QString id;
    QString sessionId;
    QString role;
    QString body;
    QString reasoning;
    QString citationsJson;
    QString toolJson;
    std::optional<QString> usageJson;
    QString mentionsJson;
    QString status;
    bool compacted;
    bool canContinue;
    std::optional<QString> model;
    QDateTime createdAt;
    TESSARIN_STORAGE_ROW(ChatMessage)
};

using ChatMessagesCompanion = Companion<ChatMessage>;

} // namespace tessarin::storage
