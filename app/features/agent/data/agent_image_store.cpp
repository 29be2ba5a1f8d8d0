#include "app/features/agent/data/agent_image_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessarin::agent::data {

FolderAgentImageStore::FolderAgentImageStore(QString folder)
    : m_folder(std::move(folder))
{
}

bool FolderAgentImageStore::contains(QString const& path) const
{
    QString const root = QFileInfo(m_folder).canonicalFilePath();
    if (root.isEmpty() || path.trimmed().isEmpty())
        return false;
    // The canonical form resolves links, so a link inside the folder that points elsewhere
    // is judged by where it leads.
    QString const target = QFileInfo(path).canonicalFilePath();
    return !target.isEmpty() && target.startsWith(root + QLatin1Char('/'));
}

QCoro::Task<> FolderAgentImageStore::deletePaths(QStringList paths)
{
    for (auto const& path : paths) {
        QFileInfo const info(path);
        if (!contains(path) || !info.isFile())
            continue;
        QFile::remove(info.canonicalFilePath());
    }
    co_return;
}

QString defaultAgentImagesFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("agent_images"));
}

} // namespace tessarin::agent::data
