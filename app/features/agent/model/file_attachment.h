#pragma once

// A file or folder attached to a user message: its text for the model (extracted text, a
// folder's manifest, or for a binary file a header that names it), where it lives, and the
// context block that carries a message's attachments to the model.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tessarin::agent::model {

enum class AgentAttachmentKind { file, folder };

QString agentAttachmentKindName(AgentAttachmentKind kind);
// "folder" gives a folder; any other stored name a file.
AgentAttachmentKind agentAttachmentKindNamed(QString const& name);

struct AgentFileAttachment {
    QString id;
    QString fileName;
    std::optional<QString> mime;
    std::int64_t sizeBytes = 0;
    QString textContent;
    bool truncated = false;
    std::optional<QString> sourcePath;
    AgentAttachmentKind kind = AgentAttachmentKind::file;
    std::int64_t itemCount = 0;
    // The bytes in memory while a message is composed; never stored.
    std::optional<QByteArray> bytes;

    // Rebuilds an attachment from a stored row. A binary header in the text supplies the
    // MIME type, and the path when the row has none.
    struct Persisted {
        QString fileName;
        QString id;
        std::int64_t itemCount = 0;
        QString kind;
        std::optional<QString> mime;
        std::int64_t sizeBytes = 0;
        std::optional<QString> sourcePath;
        QString textContent;
        bool truncated = false;
    };
    static AgentFileAttachment fromPersisted(Persisted const& row);

    // A file that stays on disk (a dropped file, a stored image): its text is the binary
    // header of name, MIME type, size and path; no bytes are read.
    static AgentFileAttachment fromPath(QString const& fileName, QString const& id, std::int64_t sizeBytes,
        QString const& sourcePath, std::optional<QString> const& mime = std::nullopt);
    // The MIME type of a name by its extension, else the fallback.
    static std::optional<QString> mimeForFile(QString const& name, std::optional<QString> const& fallback);
    // "[binary file NAME (N bytes)]" with "path: " and "mime: " lines when they are known.
    static QString binaryHeader(QString const& name, std::int64_t sizeBytes, QString const& path, QString const& mime);

    static bool isImageFile(QString const& name);
    static bool isHeicFile(QString const& name);
    // "512 B", "1.5 KB", "100 MB".
    static QString formatBytes(std::int64_t n);
    // The (MIME type, path) lines of a binary header; both none for other text.
    static std::pair<std::optional<QString>, std::optional<QString>> parseBinaryHeader(QString const& text);
    // "File attachments:" with one section per attachment; folder manifests share a budget
    // of 80000 characters per message. Empty for no attachments.
    static QString fileContextBlock(std::vector<AgentFileAttachment> const& attachments);

    friend bool operator==(AgentFileAttachment const&, AgentFileAttachment const&) = default;
};

} // namespace tessarin::agent::model
