#pragma once

// Attachments of the assistant's chats and its per-user working folder.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "agent_attachments"
struct AgentAttachment {
    QString id;
    QString sessionId;
    std::optional<QString> messageId;
    QString fileName;
    std::optional<QString> mime;
    std::optional<QString> sourcePath;
    qint64 sizeBytes;
    QString textContent;
    bool truncated;
    QString kind;
    qint64 itemCount;
    QDateTime createdAt;
    TESSARIN_STORAGE_ROW(AgentAttachment)
};

using AgentAttachmentsCompanion = Companion<AgentAttachment>;

// "agent_workspaces"
struct AgentWorkspace {
    QString id;
    QString scopeId;
    std::optional<QString> userId;
    QString path;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(AgentWorkspace)
};

using AgentWorkspacesCompanion = Companion<AgentWorkspace>;

} // namespace tessarin::storage
