#include "app/packages/agent_harness/read/archive_reader.h"

#include "app/packages/agent_harness/read/path_candidates.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace tessarin::agent_harness {

namespace {

    struct ArchiveCloser {
        void operator()(archive* a) const { archive_read_free(a); }
    };
    using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

    QString failureText(archive* a)
    {
        char const* text = archive_error_string(a);
        return QStringLiteral("Cannot read archive: ")
            + (text ? QString::fromUtf8(text) : QStringLiteral("unreadable archive data"));
    }

    QString entryName(archive_entry* entry)
    {
        if (char const* utf8 = archive_entry_pathname_utf8(entry))
            return QString::fromUtf8(utf8);
        if (char const* raw = archive_entry_pathname(entry))
            return QString::fromUtf8(raw);
        return {};
    }

} // namespace

std::vector<ArchivePathCandidate> parseArchivePathCandidates(QString const& argument)
{
    static QRegularExpression const pattern(
        QStringLiteral("\\.(?:tar\\.gz|tgz|zip|tar)(?=(?::|$))"), QRegularExpression::CaseInsensitiveOption);
    std::vector<ArchivePathCandidate> candidates;
    for (ExtensionSplit const& split : splitAtExtensions(pattern, argument))
        candidates.push_back(ArchivePathCandidate { split.path, withoutLeadingColons(split.rest) });
    keepDistinctLongestFirst(candidates, [](ArchivePathCandidate const& c) { return c.archivePath; });
    return candidates;
}

std::optional<ArchiveFormat> archiveFormatFromPath(QString const& path)
{
    QString const lower = path.toLower();
    if (lower.endsWith(QStringLiteral(".tar.gz")) || lower.endsWith(QStringLiteral(".tgz")))
        return ArchiveFormat::tarGz;
    if (lower.endsWith(QStringLiteral(".tar")))
        return ArchiveFormat::tar;
    if (lower.endsWith(QStringLiteral(".zip")))
        return ArchiveFormat::zip;
    return std::nullopt;
}

std::optional<QString> normalizeArchiveLookupPath(QString const& path)
{
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    QStringList kept;
    for (QString const& segment : slashed.split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..")
            return std::nullopt;
        kept << segment;
    }
    return kept.join(u'/');
}

std::optional<QString> decodeUtf8Text(QByteArray const& bytes)
{
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(
        QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString archiveTooLargeText(qint64 size)
{
    return QStringLiteral("Archive is too large to read in memory (%1 bytes > %2 byte limit)")
        .arg(size)
        .arg(maxArchiveBytes);
}

std::expected<ArchiveReader, QString> ArchiveReader::decode(QByteArray const& bytes, ArchiveFormat format)
{
    if (bytes.size() > maxArchiveBytes)
        return std::unexpected(archiveTooLargeText(bytes.size()));
    if (format == ArchiveFormat::zip && (bytes.size() < 2 || !bytes.startsWith("PK")))
        return std::unexpected(QStringLiteral("Cannot read archive: not a ZIP file"));

    ArchiveHandle handle(archive_read_new());
    archive* a = handle.get();
    if (format == ArchiveFormat::zip) {
        archive_read_support_format_zip(a);
    } else {
        archive_read_support_format_tar(a);
        archive_read_support_format_gnutar(a);
        if (format == ArchiveFormat::tarGz)
            archive_read_support_filter_gzip(a);
    }
    if (archive_read_open_memory(a, bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK)
        return std::unexpected(failureText(a));

    ArchiveReader reader;
    qint64 total = 0;
    QByteArray scratch(64 * 1024, Qt::Uninitialized);
    while (true) {
        archive_entry* entry = nullptr;
        int const status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            return std::unexpected(failureText(a));
        QString const stored = entryName(entry);
        auto const normalised = normalizeArchiveLookupPath(stored);
        bool const isDirectory
            = archive_entry_filetype(entry) != AE_IFREG || stored.endsWith(u'/') || stored.endsWith(u'\\');
        if (!normalised || normalised->isEmpty() || isDirectory) {
            if (normalised && !normalised->isEmpty())
                reader.upsert(IndexEntry { ArchiveNode { *normalised, true, 0 }, std::nullopt, false });
            archive_read_data_skip(a);
            continue;
        }
        // Member data is read and counted as it inflates; what a header claims is not trusted.
        QByteArray data;
        qint64 counted = 0;
        bool cut = false;
        while (true) {
            la_ssize_t const n = archive_read_data(a, scratch.data(), size_t(scratch.size()));
            if (n < 0)
                return std::unexpected(failureText(a));
            if (n == 0)
                break;
            counted += n;
            total += n;
            if (total > maxArchiveBytes)
                return std::unexpected(archiveTooLargeText(total));
            if (counted > maxArchiveEntryBytes)
                cut = true;
            else
                data.append(scratch.constData(), n);
        }
        qint64 const declared = archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : 0;
        qint64 const size = cut ? std::max(declared, counted) : counted;
        reader.upsert(IndexEntry { ArchiveNode { *normalised, false, size }, cut ? QByteArray() : data, cut });
    }
    reader.ensureParentDirectories();
    return reader;
}

void ArchiveReader::upsert(IndexEntry entry)
{
    QString const path = entry.node.path;
    auto it = m_index.find(path);
    if (it == m_index.end()) {
        m_order.push_back(path);
        m_index.insert(path, std::move(entry));
        return;
    }
    IndexEntry& existing = *it;
    if (existing.node.isDirectory && !entry.node.isDirectory) {
        existing = std::move(entry);
        return;
    }
    if (!existing.node.isDirectory && entry.node.isDirectory)
        return;
    existing.node.isDirectory = entry.node.isDirectory;
    if (existing.node.size == 0)
        existing.node.size = entry.node.size;
    if (!existing.bytes || (existing.bytes->isEmpty() && !existing.cut)) {
        existing.bytes = std::move(entry.bytes);
        existing.cut = entry.cut;
    }
}

void ArchiveReader::ensureParentDirectories()
{
    std::vector<QString> const stored = m_order;
    for (QString const& path : stored) {
        qsizetype slash = path.indexOf(u'/');
        while (slash > 0) {
            QString const parent = path.left(slash);
            if (!m_index.contains(parent)) {
                m_order.push_back(parent);
                m_index.insert(parent, IndexEntry { ArchiveNode { parent, true, 0 }, std::nullopt, false });
            }
            slash = path.indexOf(u'/', slash + 1);
        }
    }
}

std::optional<ArchiveNode> ArchiveReader::getNode(QString const& path) const
{
    auto const normalised = normalizeArchiveLookupPath(path);
    if (!normalised)
        return std::nullopt;
    if (normalised->isEmpty())
        return ArchiveNode { QString(), true, 0 };
    auto const it = m_index.find(*normalised);
    if (it == m_index.end())
        return std::nullopt;
    return it->node;
}

std::expected<QByteArray, QString> ArchiveReader::readFileBytes(QString const& path) const
{
    auto const normalised = normalizeArchiveLookupPath(path);
    if (!normalised)
        return std::unexpected(QStringLiteral("Archive path cannot contain '..'"));
    auto const it = m_index.find(*normalised);
    if (it == m_index.end())
        return std::unexpected(QStringLiteral("Archive path '") + *normalised + QStringLiteral("' not found"));
    if (it->node.isDirectory)
        return std::unexpected(QStringLiteral("Archive path '") + *normalised + QStringLiteral("' is a directory"));
    if (it->node.size > maxArchiveEntryBytes || it->cut)
        return std::unexpected(QStringLiteral("Archive entry '%1' is too large to read (%2 bytes > %3 byte limit)")
                                   .arg(*normalised)
                                   .arg(it->node.size)
                                   .arg(maxArchiveEntryBytes));
    return it->bytes.value_or(QByteArray());
}

std::expected<std::vector<ArchiveDirectoryEntry>, QString> ArchiveReader::listDirectory(QString const& path) const
{
    auto const normalised = normalizeArchiveLookupPath(path);
    if (!normalised)
        return std::unexpected(QStringLiteral("Archive path cannot contain '..'"));
    if (!normalised->isEmpty()) {
        auto const it = m_index.find(*normalised);
        if (it == m_index.end())
            return std::unexpected(QStringLiteral("Archive path '") + *normalised + QStringLiteral("' not found"));
        if (!it->node.isDirectory)
            return std::unexpected(
                QStringLiteral("Archive path '") + *normalised + QStringLiteral("' is not a directory"));
    }
    QString const prefix = normalised->isEmpty() ? QString() : *normalised + u'/';
    std::vector<ArchiveDirectoryEntry> children;
    for (QString const& entryPath : m_order) {
        if (!entryPath.startsWith(prefix))
            continue;
        QString const rest = entryPath.mid(prefix.size());
        if (rest.isEmpty() || rest.contains(u'/'))
            continue;
        children.push_back(ArchiveDirectoryEntry { m_index.value(entryPath).node, rest });
    }
    return children;
}

} // namespace tessarin::agent_harness
