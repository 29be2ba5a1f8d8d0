#include "app/core/storage/tables/tables_versions.h"

namespace tessarin::storage {

TableDef<TrackedDocument> const& TrackedDocument::table()
{
    using R = TrackedDocument;
    static auto const def = makeTable<R>("tracked_documents", "TrackedDocument", "TrackedDocumentsCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("name", &R::name, "name"),
            column("mime", &R::mime, "mime", byDefault("")),
            column("ext", &R::ext, "ext", byDefault("")),
            column("current_path", &R::currentPath, "currentPath"),
            column("user_id", &R::userId, "userId"),
            column("workspace_id", &R::workspaceId, "workspaceId", references("workspaces (id) ON DELETE SET NULL")),
            column("missing_at", &R::missingAt, "missingAt"),
            column("created_at", &R::createdAt, "createdAt"),
            column("updated_at", &R::updatedAt, "updatedAt"),
        });
    return def;
}

TableDef<DocumentVersion> const& DocumentVersion::table()
{
    using R = DocumentVersion;
    static auto const def = makeTable<R>("document_versions", "DocumentVersion", "DocumentVersionsCompanion", { "id" },
        {
            column("id", &R::id, "id"),
            column("document_id", &R::documentId, "documentId", references("tracked_documents (id) ON DELETE CASCADE")),
            column("parent_id", &R::parentId, "parentId"),
            column("file_path", &R::filePath, "filePath", byDefault("")),
            column("blob_sha", &R::blobSha, "blobSha", byDefault("")),
            column("sha256", &R::sha256, "sha256", byDefault("")),
            column("change_kind", &R::changeKind, "changeKind", byDefault("modified")),
            column("size_bytes", &R::sizeBytes, "sizeBytes", byDefault(0)),
            column("preview_text", &R::previewText, "previewText", byDefault("")),
            column("preview_kind", &R::previewKind, "previewKind", byDefault("none")),
            column("preview_truncated", &R::previewTruncated, "previewTruncated", byDefault(false)),
            column("summary", &R::summary, "summary", byDefault("")),
            column("author", &R::author, "author", byDefault("agent")),
            column("tool_name", &R::toolName, "toolName"),
            column("session_id", &R::sessionId, "sessionId"),
            column("message_id", &R::messageId, "messageId"),
            column("pinned", &R::pinned, "pinned", byDefault(false)),
            column("created_at", &R::createdAt, "createdAt"),
        });
    return def;
}

TableDef<SnapshotBlob> const& SnapshotBlob::table()
{
    using R = SnapshotBlob;
    static auto const def = makeTable<R>("snapshot_blobs", "SnapshotBlob", "SnapshotBlobsCompanion", { "sha256" },
        {
            column("sha256", &R::sha256, "sha256"),
            column("size_bytes", &R::sizeBytes, "sizeBytes", byDefault(0)),
            column("file_path", &R::filePath, "filePath", byDefault("")),
            column("ref_count", &R::refCount, "refCount", byDefault(0)),
            column("created_at", &R::createdAt, "createdAt"),
        });
    return def;
}

} // namespace tessarin::storage
