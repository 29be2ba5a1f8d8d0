#include "app/core/versioning/workspace_snapshotter.h"

#include "app/core/versioning/file_types.h"
#include "app/core/versioning/version_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace tessarin::versioning {

namespace {

    bool isSkippedFolder(QString const& name)
    {
        static QSet<QString> const skipped { QStringLiteral(".git"), QStringLiteral(".dart_tool"),
            QStringLiteral("node_modules"), QStringLiteral("build"), QStringLiteral("dist"), QStringLiteral(".next"),
            QStringLiteral("target"), QStringLiteral(".venv"), QStringLiteral(".tessarin_backups"),
            QStringLiteral(".tessarin"), QStringLiteral(".zephh") };
        return skipped.contains(name);
    }

    bool isVersionableFile(QString const& name)
    {
        static QSet<QString> const extensions { QStringLiteral("docx"), QStringLiteral("pdf"), QStringLiteral("xlsx"),
            QStringLiteral("pptx"), QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("md"),
            QStringLiteral("markdown"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp"), QStringLiteral("odt"),
            QStringLiteral("ods"), QStringLiteral("odp"), QStringLiteral("rtf"), QStringLiteral("doc"),
            QStringLiteral("xls"), QStringLiteral("ppt"), QStringLiteral("heic"), QStringLiteral("tif"),
            QStringLiteral("tiff") };
        if (name == QLatin1String(".DS_Store") || name == QLatin1String("Thumbs.db") || isExcludedFromVersioning(name))
            return false;
        qsizetype const dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        return extensions.contains(name.mid(dot + 1).toLower());
    }

    // Folders nested deeper than this are not entered; no real workspace comes near it, and it
    // bounds the walk over a pathological tree.
    constexpr int maxWalkDepth = 256;

} // namespace

struct WorkspaceSnapshotter::Capture {
    bool before = false;
    std::optional<QString> messageId;
    std::optional<QString> sessionId;
    QString toolName;
    bool baseline = false;
    QStringList previousOrder;
    QHash<QString, Entry> previous;
    QStringList order;
    QHash<QString, Entry> next;
    // New files in walk order, held until move matching has run.
    struct NewFile {
        QString path;
        QString digest;
        QByteArray bytes;
    };
    std::vector<NewFile> newFiles;
    qsizetype seen = 0;
    qint64 bytesRead = 0;
    bool truncated = false;
    QStringList changing;
    int baselineFiles = 0;
    qint64 baselineBytes = 0;

    void put(QString const& path, Entry entry)
    {
        if (!next.contains(path))
            order << path;
        next.insert(path, std::move(entry));
        ++seen;
    }
};

WorkspaceSnapshotter::WorkspaceSnapshotter(QString root, std::shared_ptr<VersionStore> store, UserId userId)
    : m_root(std::move(root))
    , m_store(std::move(store))
    , m_userId(std::move(userId))
{
}

std::optional<WorkspaceSnapshotter::Entry> WorkspaceSnapshotter::entryFor(QString const& path) const
{
    auto it = m_index.find(path);
    if (it == m_index.end())
        return std::nullopt;
    return *it;
}

QCoro::Task<void> WorkspaceSnapshotter::capture(
    bool before, std::optional<QString> messageId, std::optional<QString> sessionId, std::optional<QString> toolName)
{
    QString const root = m_root.trimmed();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        co_return;
    Capture capture;
    capture.before = before;
    capture.messageId = std::move(messageId);
    capture.sessionId = std::move(sessionId);
    capture.toolName = toolName.value_or(QString());
    capture.baseline = !m_primed && before;
    capture.previousOrder = m_order;
    capture.previous = m_index;

    try {
        co_await walk(capture, root, 0);
    } catch (...) {
        co_return;
    }

    if (capture.truncated) {
        for (auto const& path : capture.previousOrder)
            if (!capture.next.contains(path)) {
                capture.order << path;
                capture.next.insert(path, capture.previous.value(path));
            }
    }

    QStringList vanished;
    for (auto const& path : capture.previousOrder)
        if (!capture.next.contains(path))
            vanished << path;

    // Moves first: a new file that carries a vanished file's content takes over its history.
    QStringList deleted;
    for (auto const& path : vanished) {
        QString const digest = capture.previous.value(path).sha256;
        auto match = digest.isEmpty() ? capture.newFiles.end()
                                      : std::find_if(capture.newFiles.begin(), capture.newFiles.end(),
                                          [&](auto const& f) { return f.digest == digest && !f.path.isEmpty(); });
        if (match == capture.newFiles.end()) {
            deleted << path;
            continue;
        }
        QString const target = match->path;
        capture.newFiles.erase(match);
        try {
            co_await m_store->moveTrackedPaths(path, target);
        } catch (...) {
        }
        // The moved file is already tracked under its new path; committing it records
        // nothing unless its document had no content yet.
        try {
            auto read = readFileForVersion(target);
            if (read.status == VersionFileRead::Status::ok)
                co_await commitContent(capture, target, std::move(read.bytes), digest);
        } catch (...) {
        }
    }
    for (auto& file : capture.newFiles) {
        try {
            co_await commitContent(capture, file.path, std::move(file.bytes), file.digest);
        } catch (...) {
        }
    }
    for (auto const& path : deleted) {
        try {
            co_await commitDeletion(capture, path);
        } catch (...) {
        }
    }

    m_changing = std::move(capture.changing);
    m_order = std::move(capture.order);
    m_index = std::move(capture.next);
    m_primed = true;
}

QCoro::Task<void> WorkspaceSnapshotter::walk(Capture& capture, QString folder, int depth)
{
    if (depth > maxWalkDepth)
        co_return;
    QDir const dir(folder);
    // Sorted by name so that captures, and the order of their commits, are reproducible.
    QFileInfoList const entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (auto const& info : entries) {
        if (capture.seen >= maxCaptureFiles) {
            capture.truncated = true;
            co_return;
        }
        QString const path = info.filePath();
        struct stat meta { };
        if (::lstat(QFile::encodeName(path).constData(), &meta) != 0)
            continue;
        if (S_ISLNK(meta.st_mode))
            continue;
        if (S_ISDIR(meta.st_mode)) {
            if (!isSkippedFolder(info.fileName()))
                co_await walk(capture, path, depth + 1);
            if (capture.truncated)
                co_return;
            continue;
        }
        if (!S_ISREG(meta.st_mode) || !isVersionableFile(info.fileName()))
            continue;
        qint64 const micros = static_cast<qint64>(meta.st_mtim.tv_sec) * 1'000'000 + meta.st_mtim.tv_nsec / 1000;
        qint64 const millis = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
        co_await visitFile(capture, path, static_cast<qint64>(meta.st_size), millis);
    }
}

QCoro::Task<void> WorkspaceSnapshotter::visitFile(Capture& capture, QString path, qint64 size, qint64 modifiedMs)
{
    std::optional<Entry> const previous
        = capture.previous.contains(path) ? std::optional<Entry>(capture.previous.value(path)) : std::nullopt;
    Entry const unread { size, modifiedMs, {} };
    if (size > maxVersionedFileBytes) {
        capture.put(path, unread);
        co_return;
    }
    if (previous && previous->size == size && previous->modifiedMs == modifiedMs) {
        capture.put(path, *previous);
        co_return;
    }
    if (capture.baseline
        && (size > maxBaselineFileBytes || capture.baselineFiles >= maxBaselineFiles
            || capture.baselineBytes + size > maxBaselineBytes)) {
        capture.put(path, unread);
        co_return;
    }
    if (capture.bytesRead + size > maxCaptureBytes) {
        capture.put(path, previous.value_or(unread));
        co_return;
    }
    auto read = readFileForVersion(path);
    if (read.status == VersionFileRead::Status::changing) {
        // Not recorded, and not remembered as seen either: the next capture reads it again.
        qCWarning(lcVersionFiles).noquote() << "Not versioned:" << path << read.problem;
        capture.changing << path;
        capture.put(path, previous.value_or(Entry { -1, modifiedMs, {} }));
        co_return;
    }
    if (read.status != VersionFileRead::Status::ok) {
        capture.put(path, previous.value_or(unread));
        co_return;
    }
    capture.bytesRead += read.bytes.size();
    QString const digest = co_await m_store->digestOf(read.bytes);
    capture.put(path, Entry { size, modifiedMs, digest });
    if (capture.baseline) {
        capture.baselineFiles += 1;
        capture.baselineBytes += read.bytes.size();
    }
    if (!previous && !capture.previous.isEmpty()) {
        capture.newFiles.push_back({ path, digest, std::move(read.bytes) });
        co_return;
    }
    try {
        co_await commitContent(capture, path, std::move(read.bytes), digest);
    } catch (...) {
    }
}

QCoro::Task<void> WorkspaceSnapshotter::commitContent(
    Capture const& capture, QString path, QByteArray bytes, QString digest)
{
    QString const name = fileNameOf(path);
    if (isExcludedFromVersioning(name))
        co_return;
    auto document = co_await m_store->ensureDocument(path, path, m_userId);
    auto newest = co_await m_store->latest(document.id);
    CommitOptions options;
    options.author = capture.before ? VersionAuthor::system : VersionAuthor::agent;
    options.sessionId = capture.sessionId;
    options.messageId = capture.messageId;
    options.knownSha256 = digest;
    options.changeKind = capture.before || newest ? VersionChangeKind::modified : VersionChangeKind::created;
    QString const summary
        = (capture.before ? QStringLiteral("Before ") : QStringLiteral("Changed by ")) + capture.toolName;
    co_await m_store->commitVersion(std::move(bytes), document.id, name, summary, capture.toolName, options);
}

QCoro::Task<void> WorkspaceSnapshotter::commitDeletion(Capture const& capture, QString path)
{
    auto document = co_await m_store->findDocumentByPath(path, m_userId);
    if (!document)
        co_return;
    CommitOptions options;
    options.author = VersionAuthor::agent;
    options.changeKind = VersionChangeKind::deleted;
    options.sessionId = capture.sessionId;
    options.messageId = capture.messageId;
    co_await m_store->commitVersion(
        {}, document->id, document->name, QStringLiteral("Deleted by ") + capture.toolName, capture.toolName, options);
}

} // namespace tessarin::versioning
