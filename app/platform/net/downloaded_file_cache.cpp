#include "app/platform/net/downloaded_file_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tessarin::net {

DownloadedFileCache::DownloadedFileCache(QString folder)
    : m_folder(std::move(folder))
{
}

DownloadedFileCache& DownloadedFileCache::defaultCache()
{
    static DownloadedFileCache cache(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/downloads"));
    return cache;
}

QString DownloadedFileCache::path(QString const& url) const
{
    QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + u'/' + QString::fromLatin1(digest);
}

bool DownloadedFileCache::contains(QString const& url) const
{
    QFileInfo info(path(url));
    return info.exists() && info.isFile();
}

bool DownloadedFileCache::store(QString const& url, QByteArray const& bytes)
{
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(path(url));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace tessarin::net
