#include "app/features/agent/model/agent_folder_service.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tessarin::agent::model {

namespace {

    constexpr qsizetype maxListedLines = 2'000;
    constexpr qsizetype listedCharacters = 40'000;

    bool isSkippedFolder(QString const& name)
    {
        static QStringList const skipped = { QStringLiteral("node_modules"), QStringLiteral("build"),
            QStringLiteral("dist"), QStringLiteral("target"), QStringLiteral("__pycache__") };
        return skipped.contains(name);
    }

    AgentFolderResult failure(QString error)
    {
        AgentFolderResult result;
        result.error = std::move(error);
        return result;
    }

    // 20000 gives "20,000", whatever the user's locale.
    QString formatCount(std::int64_t n)
    {
        QString digits = QString::number(n);
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, u',');
        return digits;
    }

    struct Scan {
        std::vector<std::pair<QString, std::int64_t>> entries;
        bool capped = false;
    };

    void scanInto(QDir const& root, QString const& folder, int depth, Scan& scan)
    {
        if (depth > AgentFolderService::scanDepth)
            return;
        QDir const dir(folder);
        auto const infos
            = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (QFileInfo const& info : infos) {
            if (std::int64_t(scan.entries.size()) >= AgentFolderService::scanFileCap) {
                scan.capped = true;
                return;
            }
            if (info.fileName().startsWith(u'.'))
                continue;
            if (info.isDir()) {
                if (!isSkippedFolder(info.fileName()))
                    scanInto(root, info.absoluteFilePath(), depth + 1, scan);
            } else if (info.isFile()) {
                scan.entries.emplace_back(root.relativeFilePath(info.absoluteFilePath()), info.size());
            }
        }
    }

} // namespace

FolderManifest buildFolderManifest(std::vector<std::pair<QString, std::int64_t>> const& entries, bool capped)
{
    FolderManifest out;
    out.capped = capped;
    QStringList paths;
    for (auto const& [relative, size] : entries) {
        QString path = relative;
        path.replace(u'\\', u'/');
        if (path.startsWith(QStringLiteral("./")))
            path.remove(0, 2);
        path = path.trimmed();
        if (path.isEmpty())
            continue;
        paths.push_back(path);
        if (size > 0)
            out.totalBytes += size;
    }
    std::sort(paths.begin(), paths.end());
    out.fileCount = paths.size();
    if (paths.isEmpty()) {
        out.text = QStringLiteral("(empty folder)");
        return out;
    }
    qsizetype const budget = paths.size() > maxListedLines ? listedCharacters - 48 : listedCharacters;
    qsizetype used = 0;
    qsizetype listed = 0;
    QString text;
    for (QString const& path : paths) {
        if (listed >= maxListedLines || used + path.size() + 1 > budget)
            break;
        text += path + u'\n';
        used += path.size() + 1;
        ++listed;
    }
    if (listed == 0)
        text = QStringLiteral("(manifest too large to list)\n");
    if (listed < paths.size()) {
        text += capped
            ? QStringLiteral("(+ ") + formatCount(paths.size()) + QStringLiteral(" or more files not listed)")
            : QStringLiteral("(+ ") + formatCount(paths.size() - listed) + QStringLiteral(" more files not listed)");
    } else if (capped) {
        text += QStringLiteral("(+ more files may exist; scan cap reached)");
    }
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    out.text = text;
    out.truncated = listed < paths.size();
    return out;
}

AgentFolderResult AgentFolderService::attach(QString const& id, QString const& path) const
{
    QString const trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return failure(QStringLiteral("Pick a folder to attach."));
    QString const folder = QDir::cleanPath(QFileInfo(trimmed).absoluteFilePath());
    QFileInfo const info(folder);
    if (!info.isDir() || !info.isReadable())
        return failure(QStringLiteral("Folder not found or not readable: ") + folder);
    Scan scan;
    scanInto(QDir(folder), folder, 1, scan);
    FolderManifest const manifest = buildFolderManifest(scan.entries, scan.capped);
    QString name = info.fileName();
    if (folder == u"/")
        name = folder;
    else if (name.isEmpty())
        name = folder;
    AgentFileAttachment attachment;
    attachment.id = id;
    attachment.fileName = name;
    attachment.kind = AgentAttachmentKind::folder;
    attachment.itemCount = manifest.fileCount;
    attachment.textContent = manifest.text;
    attachment.sizeBytes = manifest.totalBytes;
    attachment.sourcePath = folder;
    attachment.truncated = manifest.truncated || manifest.capped;
    AgentFolderResult result;
    result.attachment = attachment;
    if (manifest.fileCount == 0)
        result.notice = name + (name.endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral(" is empty.");
    return result;
}

} // namespace tessarin::agent::model
