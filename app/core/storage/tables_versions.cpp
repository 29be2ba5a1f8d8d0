#include "app/core/storage/tables_versions.h"

namespace tessarin::storage {

TableDef<TrackedDocument> const& TrackedDocument::table()
{
    using R = TrackedDocument;
    static auto const def
        = makeTableDef<R>(TableInfo { QStringLiteral("tracked_documents"), QStringLiteral("TrackedDocument"),
                              QStringLiteral("TrackedDocumentsCompanion"),
                              {
                                  textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                                  textColumn(QStringLiteral("name"), QStringLiteral("name"), false),
                                  textColumn(QStringLiteral("mime"), QStringLiteral("mime"), false, QStringLiteral("")),
                                  textColumn(QStringLiteral("ext"), QStringLiteral("ext"), false, QStringLiteral("")),
                                  textColumn(QStringLiteral("current_path"), QStringLiteral("currentPath"), true),
                                  textColumn(QStringLiteral("user_id"), QStringLiteral("userId"), true),
                                  textColumn(QStringLiteral("workspace_id"), QStringLiteral("workspaceId"), true,
                                      std::nullopt, QStringLiteral("REFERENCES workspaces (id) ON DELETE SET NULL")),
                                  timeColumn(QStringLiteral("missing_at"), QStringLiteral("missingAt"), true),
                                  timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
                                  timeColumn(QStringLiteral("updated_at"), QStringLiteral("updatedAt"), false),
                              },
                              { QStringLiteral("id") } },
            { &R::id, &R::name, &R::mime, &R::ext, &R::currentPath, &R::userId, &R::workspaceId, &R::missingAt,
                &R::createdAt, &R::updatedAt });
    return def;
}

TableDef<DocumentVersion> const& DocumentVersion::table()
{
    using R = DocumentVersion;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("document_versions"), QStringLiteral("DocumentVersion"),
            QStringLiteral("DocumentVersionsCompanion"),
            {
                textColumn(QStringLiteral("id"), QStringLiteral("id"), false),
                textColumn(QStringLiteral("document_id"), QStringLiteral("documentId"), false, std::nullopt,
                    QStringLiteral("REFERENCES tracked_documents (id) ON DELETE CASCADE")),
                textColumn(QStringLiteral("parent_id"), QStringLiteral("parentId"), true),
                textColumn(QStringLiteral("file_path"), QStringLiteral("filePath"), false, QStringLiteral("")),
                textColumn(QStringLiteral("blob_sha"), QStringLiteral("blobSha"), false, QStringLiteral("")),
                textColumn(QStringLiteral("sha256"), QStringLiteral("sha256"), false, QStringLiteral("")),
                textColumn(
                    QStringLiteral("change_kind"), QStringLiteral("changeKind"), false, QStringLiteral("modified")),
                intColumn(QStringLiteral("size_bytes"), QStringLiteral("sizeBytes"), false, QStringLiteral("0")),
                textColumn(QStringLiteral("preview_text"), QStringLiteral("previewText"), false, QStringLiteral("")),
                textColumn(
                    QStringLiteral("preview_kind"), QStringLiteral("previewKind"), false, QStringLiteral("none")),
                boolColumn(QStringLiteral("preview_truncated"), QStringLiteral("previewTruncated"), false),
                textColumn(QStringLiteral("summary"), QStringLiteral("summary"), false, QStringLiteral("")),
                textColumn(QStringLiteral("author"), QStringLiteral("author"), false, QStringLiteral("agent")),
                textColumn(QStringLiteral("tool_name"), QStringLiteral("toolName"), true),
                textColumn(QStringLiteral("session_id"), QStringLiteral("sessionId"), true),
                textColumn(QStringLiteral("message_id"), QStringLiteral("messageId"), true),
                boolColumn(QStringLiteral("pinned"), QStringLiteral("pinned"), false),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
            },
            { QStringLiteral("id") } },
        { &R::id, &R::documentId, &R::parentId, &R::filePath, &R::blobSha, &R::sha256, &R::changeKind, &R::sizeBytes,
            &R::previewText, &R::previewKind, &R::previewTruncated, &R::summary, &R::author, &R::toolName,
            &R::sessionId, &R::messageId, &R::pinned, &R::createdAt });
    return def;
}

TableDef<SnapshotBlob> const& SnapshotBlob::table()
{
    using R = SnapshotBlob;
    static auto const def = makeTableDef<R>(
        TableInfo { QStringLiteral("snapshot_blobs"), QStringLiteral("SnapshotBlob"),
            QStringLiteral("SnapshotBlobsCompanion"),
            {
                textColumn(QStringLiteral("sha256"), QStringLiteral("sha256"), false),
                intColumn(QStringLiteral("size_bytes"), QStringLiteral("sizeBytes"), false, QStringLiteral("0")),
                textColumn(QStringLiteral("file_path"), QStringLiteral("filePath"), false, QStringLiteral("")),
                intColumn(QStringLiteral("ref_count"), QStringLiteral("refCount"), false, QStringLiteral("0")),
                timeColumn(QStringLiteral("created_at"), QStringLiteral("createdAt"), false),
            },
            { QStringLiteral("sha256") } },
        { &R::sha256, &R::sizeBytes, &R::filePath, &R::refCount, &R::createdAt });
    return def;
}

} // namespace tessarin::storage
