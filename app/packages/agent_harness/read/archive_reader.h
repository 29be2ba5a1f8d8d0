#pragma once

// ZIP, TAR and gzip-compressed TAR archives read whole in memory into an index of members,
// so that the read tool can list their folders and read their members without unpacking
// anything to disk. Member names are normalised; a name with a ".." segment never enters
// the index. Decompressed bytes are counted as they are read, whatever the headers claim.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <expected>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

enum class ArchiveFormat { zip, tar, tarGz };

inline constexpr qint64 maxArchiveBytes = 268435456;
inline constexpr qint64 maxArchiveEntryBytes = 67108864;

struct ArchivePathCandidate {
    QString archivePath;
    QString member;
    bool operator==(ArchivePathCandidate const&) const = default;
};

struct ArchiveNode {
    QString path; // normalised; empty for the root
    bool isDirectory = false;
    qint64 size = 0;
};

struct ArchiveDirectoryEntry {
    ArchiveNode node;
    QString name;
};

// Longest archive path first.
std::vector<ArchivePathCandidate> parseArchivePathCandidates(QString const& argument);
std::optional<ArchiveFormat> archiveFormatFromPath(QString const& path);
// Slashes for backslashes, no empty or "." segments; none when a segment is "..".
std::optional<QString> normalizeArchiveLookupPath(QString const& path);
// None for binary content: a zero byte, or bytes that are not UTF-8.
std::optional<QString> decodeUtf8Text(QByteArray const& bytes);
// "Archive is too large to read in memory (N bytes > 268435456 byte limit)"
QString archiveTooLargeText(qint64 size);

class ArchiveReader {
public:
    static std::expected<ArchiveReader, QString> decode(QByteArray const& bytes, ArchiveFormat format);

    std::optional<ArchiveNode> getNode(QString const& path) const;
    std::expected<QByteArray, QString> readFileBytes(QString const& path) const;
    std::expected<std::vector<ArchiveDirectoryEntry>, QString> listDirectory(QString const& path) const;
    qsizetype entryCount() const { return qsizetype(m_order.size()); }

private:
    struct IndexEntry {
        ArchiveNode node;
        std::optional<QByteArray> bytes; // absent for folders
        bool cut = false; // more than a member may hold was stored; only the count is kept
    };
    void upsert(IndexEntry entry);
    void ensureParentDirectories();

    std::vector<QString> m_order; // paths in order of first insertion
    QHash<QString, IndexEntry> m_index;
};

} // namespace tessarin::agent_harness
