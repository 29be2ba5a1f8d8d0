#include "app/core/storage/tables/tables_agent.h"

namespace tessarin::storage {

TableDef<AgentAttachment> const& AgentAttachment::table()
{
    using R = AgentAttachment;
    static auto const def = makeTable<R>("agent_attachments", "AgentAttachment", "AgentAttachmentsCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("session_id", &R::sessionId, "sessionId", references("chat_sessions (id) ON DELETE CASCADE")),
            column("message_id", &R::messageId, "messageId", references("chat_messages (id) ON DELETE CASCADE")),
            column("file_name", &R::fileName, "fileName"),
            column("mime", &R::mime, "mime"),
            column("source_path", &R::sourcePath, "sourcePath"),
            column("size_bytes", &R::sizeBytes, "sizeBytes", byDefault(0)),
            column("text_content", &R::textContent, "textContent", byDefault("")),
            column("truncated", &R::truncated, "truncated", byDefault(false)),
            column("kind", &R::kind, "kind", byDefault("file")),
            column("item_count", &R::itemCount, "itemCount", byDefault(0)),
            column("created_at", &R::createdAt, "createdAt"),
        });
    return def;
}

TableDef<AgentWorkspace> const& AgentWorkspace::table()
{
    using R = AgentWorkspace;
    static auto const def = makeTable<R>("agent_workspaces", "AgentWorkspace", "AgentWorkspacesCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("scope_id", &R::scopeId, "scopeId"),
            column("user_id", &R::userId, "userId"),
            column("path", &R::path, "path"),
            column("updated_at", &R::updatedAt, "updatedAt"),
        });
    return def;
}

} // namespace tessarin::storage
