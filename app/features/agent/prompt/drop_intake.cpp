#include "app/features/agent/prompt/drop_intake.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tessarin::agent::prompt {

namespace {

    enum class EntityType { file, directory, notFound, other };

    struct DropEntry {
        qsizetype index = 0;
        AgentDroppedFile const* item = nullptr;
        QString path;
        EntityType type = EntityType::notFound;
    };

    EntityType entityType(QString const& path)
    {
        // QFileInfo follows links, so a link to a folder counts as a folder.
        QFileInfo const info(path);
        if (!info.exists())
            return EntityType::notFound;
        if (info.isDir())
            return EntityType::directory;
        if (info.isFile())
            return EntityType::file;
        return EntityType::other;
    }

    bool strictlyInside(QString const& key, QString const& folder)
    {
        QString const prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        return key.size() > prefix.size() && key.startsWith(prefix);
    }

    QString entryName(DropEntry const& entry)
    {
        QString const name = entry.item->name.value_or(QString()).trimmed();
        if (!name.isEmpty())
            return name;
        // The cleaned path, so that "case/" is named "case".
        QString const base = QFileInfo(QDir::cleanPath(entry.path)).fileName();
        return base.isEmpty() ? QStringLiteral("dropped-file") : base;
    }

} // namespace

IoAgentDropService::IoAgentDropService(model::AgentFolderService folders, model::IoAgentImageStore images)
    : m_folders(folders)
    , m_images(std::move(images))
{
}

QString IoAgentDropService::key(QString const& path)
{
    return QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath());
}

QCoro::Task<AgentDropResult> IoAgentDropService::process(
    std::vector<AgentDroppedFile> items, QStringList existingPaths) const
{
    co_return processNow(items, existingPaths);
}

AgentDropResult IoAgentDropService::processNow(
    std::vector<AgentDroppedFile> const& items, QStringList const& existingPaths) const
{
    QSet<QString> seen;
    for (QString const& path : existingPaths)
        if (!path.trimmed().isEmpty())
            seen.insert(key(path));

    std::vector<DropEntry> entries;
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
        DropEntry entry { i, &items[i], items[i].path.value_or(QString()).trimmed(), EntityType::notFound };
        if (!entry.path.isEmpty())
            entry.type = entityType(entry.path);
        entries.push_back(entry);
    }
    QStringList droppedFolders;
    for (auto const& entry : entries)
        if (entry.type == EntityType::directory)
            droppedFolders.push_back(key(entry.path));

    std::int64_t const now = QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000;
    AgentDropResult result;
    for (auto const& entry : entries) {
        AgentDroppedFile const& item = *entry.item;
        QString const name = entryName(entry);
        QString const id = QStringLiteral("file_") + QString::number(now) + u'_' + QString::number(entry.index);
        bool const hasBytes = item.bytes && !item.bytes->isEmpty();
        if (entry.path.isEmpty() && !hasBytes) {
            result.problems.push_back(name + QStringLiteral(": could not read the dropped file."));
            continue;
        }
        if (!entry.path.isEmpty()) {
            QString const entryKey = key(entry.path);
            bool const inside = std::any_of(droppedFolders.begin(), droppedFolders.end(),
                [&](QString const& folder) { return strictlyInside(entryKey, folder); });
            if (inside) {
                result.notes.push_back(name + QStringLiteral(" is inside an attached folder."));
                continue;
            }
        }
        if (entry.type == EntityType::directory) {
            QString const folderKey = key(entry.path);
            if (seen.contains(folderKey)) {
                result.problems.push_back(name + QStringLiteral(" is already attached."));
                continue;
            }
            seen.insert(folderKey);
            model::AgentFolderResult const attached = m_folders.attach(id, entry.path);
            if (attached.attachment) {
                result.attachments.push_back(*attached.attachment);
                if (attached.notice)
                    result.notes.push_back(*attached.notice);
            } else {
                result.problems.push_back(
                    name + QStringLiteral(": ") + attached.error.value_or(QStringLiteral("could not attach folder")));
            }
            continue;
        }
        QString const lowerName = name.toLower();
        QString const lowerPath = entry.path.toLower();
        if (model::AgentFileAttachment::isHeicFile(lowerName) || model::AgentFileAttachment::isHeicFile(lowerPath)) {
            result.problems.push_back(name + QStringLiteral(": HEIC is not supported yet. Export as JPEG or PNG."));
            continue;
        }
        if (!entry.path.isEmpty() && entry.type == EntityType::notFound) {
            result.problems.push_back(name + QStringLiteral(": file no longer exists."));
            continue;
        }
        bool const image = model::AgentFileAttachment::isImageFile(name)
            || item.mime.value_or(QString()).toLower().startsWith(QStringLiteral("image/"));
        if (!image) {
            if (entry.path.isEmpty()) {
                result.problems.push_back(name + QStringLiteral(": only files with a path can be attached."));
                continue;
            }
            std::int64_t const length = QFileInfo(entry.path).size();
            if (length > maxFileBytes) {
                result.problems.push_back(
                    name + QStringLiteral(" is over ") + model::AgentFileAttachment::formatBytes(maxFileBytes) + u'.');
                continue;
            }
            QString const fileKey = key(entry.path);
            if (seen.contains(fileKey)) {
                result.problems.push_back(name + QStringLiteral(" is already attached."));
                continue;
            }
            seen.insert(fileKey);
            result.attachments.push_back(model::AgentFileAttachment::fromPath(name, id, length, entry.path, item.mime));
            continue;
        }
        auto const stored = entry.path.isEmpty() ? m_images.storeBytes(*item.bytes, name, item.mime)
                                                 : m_images.storeFile(name, item.mime, entry.path);
        if (!stored) {
            result.problems.push_back(name + QStringLiteral(": ") + stored.error());
            continue;
        }
        QString const storedKey = key(stored->path);
        if (seen.contains(storedKey)) {
            result.problems.push_back(name + QStringLiteral(" is already attached."));
            continue;
        }
        seen.insert(storedKey);
        result.attachments.push_back(
            model::AgentFileAttachment::fromPath(stored->fileName, id, stored->sizeBytes, stored->path, stored->mime));
    }
    return result;
}

} // namespace tessarin::agent::prompt
