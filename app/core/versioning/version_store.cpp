#include "app/core/versioning/version_store.h"

#include "app/core/versioning/file_types.h"
#include "app/core/versioning/hashing.h"
#include "app/core/versioning/path_rules.h"
#include "app/core/versioning/preview.h"
#include "app/core/versioning/store_internal.h"
#include "app/core/versioning/version_file_storage.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace tessarin::versioning {

using namespace storage;

struct VersionStore::NewVersion {
    QString documentId;
    std::optional<QString> parentId;
    QString filePath;
    QString blobSha;
    QString sha256;
    VersionChangeKind changeKind = VersionChangeKind::modified;
    qint64 sizeBytes = 0;
    VersionPreview preview;
    QString summary;
    VersionAuthor author = VersionAuthor::agent;
    QString toolName;
    std::optional<QString> sessionId;
    std::optional<QString> messageId;
    // Set when the content went to a blob file: the reference is counted in the same job
    // that inserts the version row.
    bool countsBlob = false;
};

QString versionLabel(VersionAuthor author, QString const& label, QString const& toolName)
{
    if (!label.trimmed().isEmpty())
        return label.trimmed();
    if (!toolName.trimmed().isEmpty())
        return toolName.trimmed() + QStringLiteral(" \u00B7 ") + nameOf(author);
    return nameOf(author) + QStringLiteral(" edit");
}

bool isProtectedVersion(DocumentVersion const& version)
{
    QString const tool = version.toolName.value_or(QString());
    return version.pinned || tool == QLatin1String("restore") || tool == QLatin1String("restore_snapshot")
        || tool == QLatin1String("history_restore") || version.changeKind == QLatin1String("restored");
}

VersionStore::VersionStore(AppDatabase& db, Hasher hasher, Previewer previewer)
    : m_db(db)
    , m_hasher(std::move(hasher))
    , m_previewer(std::move(previewer))
{
    async::SharedPromise<void> open;
    open.setValue();
    m_compactionGate = open.future();
}

QCoro::Task<QString> VersionStore::digestOf(QByteArray bytes)
{
    if (m_hasher)
        co_return co_await m_hasher(std::move(bytes));
    co_return sha256OfBytes(bytes);
}

QCoro::Task<VersionPreview> VersionStore::previewFor(QString name, QByteArray bytes)
{
    if (bytes.size() > maxPreviewBytes)
        co_return VersionPreview::empty();
    if (m_previewer)
        co_return co_await m_previewer(std::move(name), std::move(bytes));
    co_return extractPreview(bytes, name);
}

QCoro::Task<std::optional<DocumentVersion>> VersionStore::commitVersion(
    QByteArray bytes, QString documentId, QString name, QString summary, QString toolName, CommitOptions options)
{
    co_await maintenanceGate();
    if (name.trimmed().isEmpty())
        co_return std::nullopt;
    bool const deletion = options.changeKind == VersionChangeKind::deleted;
    if (!deletion && isExcludedFromVersioning(name))
        co_return std::nullopt;
    auto newest = co_await latest(documentId);

    NewVersion version;
    version.documentId = documentId;
    version.parentId = newest ? std::optional<QString>(newest->id) : std::nullopt;
    version.changeKind = options.changeKind;
    version.author = options.author;
    version.toolName = toolName;
    version.sessionId = options.sessionId;
    version.messageId = options.messageId;

    if (deletion) {
        if (newest && newest->changeKind == QLatin1String("deleted"))
            co_return std::nullopt;
        version.summary = summary.trimmed().isEmpty() ? QStringLiteral("File deleted") : summary.trimmed();
        co_return co_await insertVersion(std::move(version), std::nullopt);
    }

    // (No co_await inside conditional expressions: g++ 12 miscompiles them.)
    QString digest;
    if (options.knownSha256)
        digest = *options.knownSha256;
    else
        digest = co_await digestOf(bytes);
    if (newest && newest->sha256 == digest && newest->changeKind != QLatin1String("deleted"))
        co_return std::nullopt;
    if (options.preview)
        version.preview = *options.preview;
    else
        version.preview = co_await previewFor(name, bytes);
    version.sha256 = digest;
    version.sizeBytes = bytes.size();
    version.summary = summary.trimmed().isEmpty() ? versionLabel(options.author, {}, toolName) : summary.trimmed();

    // The blob file and its counted reference are one step for this digest: no release of
    // the same digest can run between the file write and the version row that names it.
    auto guard = co_await DigestLocks::lock(digest);
    std::expected<QString, QString> written;
    if (worksInBackground(bytes.size())) {
        auto job1 = [digest, bytes] { return VersionFileStorage::writeBlob(digest, bytes); };
        written = co_await QtConcurrent::run(std::move(job1));
    } else
        written = VersionFileStorage::writeBlob(digest, bytes);
    if (written) {
        version.filePath = *written;
        version.blobSha = digest;
        version.countsBlob = true;
    }
    co_return co_await insertVersion(std::move(version), std::move(guard));
}

QCoro::Task<std::optional<DocumentVersion>> VersionStore::insertVersion(
    NewVersion version, std::optional<DigestLockGuard> blobGuard)
{
    QString const id = newVersionId();
    QDateTime const createdAt = m_db.now();
    bool const deletion = version.changeKind == VersionChangeKind::deleted;

    DocumentVersionsCompanion row;
    row.set(&DocumentVersion::id, id)
        .set(&DocumentVersion::documentId, version.documentId)
        .set(&DocumentVersion::parentId, version.parentId)
        .set(&DocumentVersion::filePath, version.filePath)
        .set(&DocumentVersion::blobSha, version.blobSha)
        .set(&DocumentVersion::sha256, version.sha256)
        .set(&DocumentVersion::changeKind, nameOf(version.changeKind))
        .set(&DocumentVersion::sizeBytes, version.sizeBytes)
        .set(&DocumentVersion::previewText, version.preview.text)
        .set(&DocumentVersion::previewKind, nameOf(version.preview.kind))
        .set(&DocumentVersion::previewTruncated, version.preview.truncated)
        .set(&DocumentVersion::summary, version.summary)
        .set(&DocumentVersion::author, nameOf(version.author))
        .set(&DocumentVersion::toolName, std::optional<QString>(version.toolName))
        .set(&DocumentVersion::sessionId, version.sessionId)
        .set(&DocumentVersion::messageId, version.messageId)
        .set(&DocumentVersion::pinned, false)
        .set(&DocumentVersion::createdAt, createdAt);

    TrackedDocumentsCompanion document;
    document.set(&TrackedDocument::updatedAt, createdAt);
    if (deletion)
        document.set(&TrackedDocument::missingAt, std::optional<QDateTime>(createdAt));
    else
        document.set(&TrackedDocument::missingAt, std::nullopt);

    QString const blobSha = version.countsBlob ? version.blobSha : QString();
    qint64 const size = version.sizeBytes;
    QString const blobPath = version.filePath;
    auto job2 = [=](Connection& db) {
        return db.transaction([&]() -> DbResult<void> {
            if (!blobSha.isEmpty()) {
                auto counted = db.execute(
                    QStringLiteral(
                        "INSERT INTO snapshot_blobs (sha256, size_bytes, file_path, ref_count, created_at) "
                        "VALUES (?, ?, ?, 1, ?) ON CONFLICT (sha256) DO UPDATE SET ref_count = ref_count + 1"),
                    { blobSha, size, blobPath, detail::toEpochSeconds(createdAt) },
                    { QStringLiteral("snapshot_blobs") });
                if (!counted)
                    return std::unexpected(counted.error());
            }
            if (auto inserted = insertRow(db, row); !inserted)
                return std::unexpected(inserted.error());
            if (auto touched = updateRows(db, document, QStringLiteral("id = ?"), { version.documentId }); !touched)
                return std::unexpected(touched.error());
            return {};
        });
    };
    co_await run(std::move(job2));
    // Pruning below may release this very digest, so the blob's lock ends with the row job.
    blobGuard.reset();

    co_await prune(version.documentId);
    m_bytesSinceGlobalCheck += size;
    m_commitsSinceGlobalCheck += 1;
    co_await maybePruneGlobal();
    co_return co_await versionById(id);
}

QCoro::Task<std::optional<DocumentVersion>> VersionStore::versionById(QString versionId)
{
    auto job3
        = [=](Connection& db) { return selectOne<DocumentVersion>(db, QStringLiteral("WHERE id = ?"), { versionId }); };
    co_return co_await run(std::move(job3));
}

QCoro::Task<std::optional<TrackedDocument>> VersionStore::documentById(QString documentId)
{
    co_return need(co_await m_db.trackedDocumentById(documentId));
}

QCoro::Task<std::vector<DocumentVersion>> VersionStore::versionsFor(QString documentId)
{
    co_return need(co_await m_db.documentVersionsFor(documentId));
}

QCoro::Task<std::optional<DocumentVersion>> VersionStore::latest(QString documentId)
{
    auto job4 = [=](Connection& db) {
        return selectOne<DocumentVersion>(
            db, QStringLiteral("WHERE document_id = ? ORDER BY created_at DESC, rowid DESC LIMIT 1"), { documentId });
    };
    co_return co_await run(std::move(job4));
}

QCoro::Task<QSet<QString>> VersionStore::notableDocumentIds()
{
    auto job5 = [](Connection& db) { return queries::notableDocumentIds(db); };
    co_return co_await run(std::move(job5));
}

WatchHandle VersionStore::watchDocuments(UserId userId, Listener<std::vector<TrackedDocument>> listener)
{
    return m_db.watchTrackedDocuments(std::move(userId), std::move(listener));
}

WatchHandle VersionStore::watchVersions(QString documentId, Listener<std::vector<DocumentVersion>> listener)
{
    return m_db.watchDocumentVersions(std::move(documentId), std::move(listener));
}

QCoro::Task<std::optional<TrackedDocument>> VersionStore::findDocumentByPath(QString path, UserId userId)
{
    QString const trimmed = path.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    if (auto exact = need(co_await m_db.trackedDocumentByCurrentPath(trimmed, userId)))
        co_return exact;
    co_return need(co_await m_db.trackedDocumentByCurrentPath(normalizePath(trimmed), userId));
}

QCoro::Task<void> VersionStore::setPinned(QString versionId, bool pinned)
{
    DocumentVersionsCompanion values;
    values.set(&DocumentVersion::pinned, pinned);
    auto job6 = [=](Connection& db) { return updateRows(db, values, QStringLiteral("id = ?"), { versionId }); };
    co_await run(std::move(job6));
}

QCoro::Task<void> VersionStore::renameSummary(QString versionId, QString summary)
{
    if (summary.trimmed().isEmpty())
        co_return;
    DocumentVersionsCompanion values;
    values.set(&DocumentVersion::summary, summary.trimmed());
    auto job7 = [=](Connection& db) { return updateRows(db, values, QStringLiteral("id = ?"), { versionId }); };
    co_await run(std::move(job7));
}

QCoro::Task<bool> VersionStore::renameSummaryIfCurrent(QString versionId, QString expected, QString summary)
{
    if (summary.trimmed().isEmpty())
        co_return false;
    DocumentVersionsCompanion values;
    values.set(&DocumentVersion::summary, summary.trimmed());
    auto job8 = [=](Connection& db) {
        return updateRows(db, values, QStringLiteral("id = ? AND summary = ?"), { versionId, expected });
    };
    int const changed = co_await run(std::move(job8));
    co_return changed > 0;
}

QCoro::Task<void> VersionStore::moveTrackedPaths(QString oldPath, QString newPath)
{
    QString const from = normalizePath(oldPath);
    QString const to = normalizePath(newPath);
    if (from == to)
        co_return;
    auto documents = need(co_await m_db.allTrackedDocuments());
    QDateTime const stamp = m_db.now();
    std::vector<std::pair<QString, TrackedDocumentsCompanion>> moves;
    for (auto const& document : documents) {
        if (!document.currentPath || document.currentPath->trimmed().isEmpty())
            continue;
        QString const current = normalizePath(*document.currentPath);
        QString moved;
        if (current == from)
            moved = to;
        else if (isStrictlyWithin(from, current))
            moved = rebasePath(current, from, to);
        else
            continue;
        TrackedDocumentsCompanion values;
        values.set(&TrackedDocument::currentPath, std::optional<QString>(moved))
            .set(&TrackedDocument::name, lastSegmentOr(moved))
            .set(&TrackedDocument::ext, extOf(moved))
            .set(&TrackedDocument::mime, mimeOf(moved))
            .set(&TrackedDocument::updatedAt, stamp);
        moves.emplace_back(document.id, std::move(values));
    }
    if (moves.empty())
        co_return;
    auto job = [moves](Connection& db) {
        return db.transaction([&]() -> DbResult<void> {
            for (auto const& [id, values] : moves)
                if (auto done = updateRows(db, values, QStringLiteral("id = ?"), { id }); !done)
                    return std::unexpected(done.error());
            return {};
        });
    };
    co_await run(std::move(job));
}

QCoro::Task<void> VersionStore::markDeletedUnder(QString path, QString summary)
{
    if (path.trimmed().isEmpty())
        co_return;
    QString const root = normalizePath(path.trimmed());
    auto documents = need(co_await m_db.allTrackedDocuments());
    for (auto const& document : documents) {
        if (!document.currentPath || document.currentPath->trimmed().isEmpty())
            continue;
        QString const current = normalizePath(document.currentPath->trimmed());
        if (current != root && !isStrictlyWithin(root, current))
            continue;
        CommitOptions options;
        options.author = VersionAuthor::user;
        options.changeKind = VersionChangeKind::deleted;
        co_await commitVersion({}, document.id, document.name, summary, QStringLiteral("delete"), options);
    }
}

QCoro::Task<std::optional<DocumentVersion>> VersionStore::restoreAsNewHead(QString versionId,
    std::optional<QString> messageId, std::optional<QString> sessionId, std::optional<QString> summary)
{
    auto old = co_await versionById(versionId);
    if (!old)
        co_return std::nullopt;
    auto document = co_await documentById(old->documentId);
    QString name;
    if (document && document->currentPath)
        name = *document->currentPath;
    else {
        qsizetype const dot = old->filePath.lastIndexOf(QLatin1Char('.'));
        name = QStringLiteral("restored.") + (dot < 0 ? old->filePath : old->filePath.mid(dot + 1));
    }
    std::optional<QByteArray> bytes;
    if (!old->blobSha.isEmpty())
        bytes = VersionFileStorage::readBlob(old->blobSha);
    else {
        auto read = VersionFileStorage::readVersionBytes(old->filePath);
        if (read)
            bytes = *read;
    }
    if (!bytes)
        co_return std::nullopt;
    QString const label
        = summary && !summary->trimmed().isEmpty() ? summary->trimmed() : QStringLiteral("Restore ") + old->summary;
    CommitOptions options;
    options.author = VersionAuthor::agent;
    options.changeKind = VersionChangeKind::restored;
    options.messageId = messageId;
    options.sessionId = sessionId;
    options.preview = VersionPreview { parsePreviewKind(old->previewKind), old->previewText, old->previewTruncated };
    co_return co_await commitVersion(*bytes, old->documentId, name, label, QStringLiteral("history_restore"), options);
}

} // namespace tessarin::versioning
