#pragma once

// Version history of user files: tracked documents, their versions and content blobs.

#include "app/core/storage/database/table_family.h"

namespace tessarin::storage {

// "tracked_documents"
struct TrackedDocument {
    QString id;
    QString name;
    QString mime;
    QString ext;
    std::optional<QString> currentPath;
    std::optional<QString> userId;
    std::optional<QString> workspaceId;
    std::optional<QDateTime> missingAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    TESSARIN_STORAGE_ROW(TrackedDocument)
};

using TrackedDocumentsCompanion = Companion<TrackedDocument>;

// "document_versions"
struct DocumentVersion {
    QString id;
    QString documentId;
    std::optional<QString> parentId;
    QString filePath;
    QString blobSha;
    QString sha256;
    QString changeKind;
    qint64 sizeBytes;
    QString previewText;
    QString previewKind;
    bool previewTruncated;
    QString summary;
    QString author;
    std::optional<QString> toolName;
    std::optional<QString> sessionId;
    std::optional<QString> messageId;
    bool pinned;
    QDateTime createdAt;
    TESSARIN_STORAGE_ROW(DocumentVersion)
};

using DocumentVersionsCompanion = Companion<DocumentVersion>;

// "snapshot_blobs"
struct SnapshotBlob {
    QString sha256;
    qint64 sizeBytes;
    QString filePath;
    qint64 refCount;
    QDateTime createdAt;
    TESSARIN_STORAGE_ROW(SnapshotBlob)
};

using SnapshotBlobsCompanion = Companion<SnapshotBlob>;

} // namespace tessarin::storage
