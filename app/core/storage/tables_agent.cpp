#include "app/core/storage/tables_agent.h"

namespace tessarin::storage {

TableDef<AgentAttachment> const& AgentAttachment::table()
{
    using R = AgentAttachment;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("agent_attachments"), QStringLiteral("AgentAttachment"),
            QStringLiteral("AgentAttachmentsCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("session_id"), QStringLiteral("sessionId"), false, std::nullopt,
                    QStringLiteral("REFERENCES chat_sessions (id) ON DELETE CASCADE")),
                textColumn(QStringLiteral("message_id"), QStringLiteral("messageId"), true, std::nullopt,
                    QStringLiteral("REFERENCES chat_messages (id) ON DELETE CASCADE")),
                textColumn(QStringLiteral("file_name"), QStringLiteral("fileName"), false),
                textColumn(QStringLiteral("mime"), QStringLiteral("mime"), true),
                textColumn(QStringLiteral("source_path"), QStringLiteral("sourcePath"), true),
                intColumn(QStringLiteral("size_bytes"), QStringLiteral("sizeBytes"), false, QStringLiteral("0")),
                textColumn(QStringLiteral("text_content"), QStringLiteral("textContent"), false, QStringLiteral("")),
                boolColumn(QStringLiteral("truncated"), QStringLiteral("truncated"), false),
                textColumn(QStringLiteral("kind"), QStringLiteral("kind"), false, QStringLiteral("file")),
                intColumn(QStringLiteral("item_count"), QStringLiteral("itemCount"), false, QStringLiteral("0")),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::sessionId, &R::messageId, &R::fileName, &R::mime, &R::sourcePath, &R::sizeBytes, &R::textContent,
            &R::truncated, &R::kind, &R::itemCount, &R::createdAt });
    return def;
}

TableDef<AgentWorkspace> const& AgentWorkspace::table()
{
    using R = AgentWorkspace;
    static auto const def
        = makeTableDef<R>(TableInfo { QStringLiteral("agent_workspaces"), QStringLiteral("AgentWorkspace"),
                              QStringLiteral("AgentWorkspacesCompanion"),
                              {
                                  textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                                  textColumn(QStringLiteral("scope_id"), QStringLiteral("scopeId"), false),
                                  textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                                  textColumn(QStringLiteral("path"), QStringLiteral("path"), false),
                                  timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
                              },
                              { QStringLiteral("id") } },
            { &R::id, &R::scopeId, &R::userId, &R::path, &R::updatedAt });
    return def;
}

} // namespace tessarin::storage
