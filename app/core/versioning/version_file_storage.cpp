#include "app/core/versioning/version_file_storage.h"

#include "app/platform/files/owned_file.h"
#include "app/platform/files/regular_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tessarin::versioning {

namespace {

    // Stored contents come from files of at most the versioned size; the cap only keeps a
    // damaged or foreign file in the store's folders from exhausting memory.
    constexpr qint64 maxStoredFileBytes = 1'073'741'824;

    QMutex supportDirMutex;
    QString supportDirOverride;

    QString ensuredDir(QString const& name)
    {
        QString const path = QDir(VersionFileStorage::supportDir()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

} // namespace

void VersionFileStorage::setSupportDir(QString const& dir)
{
    QMutexLocker lock(&supportDirMutex);
    supportDirOverride = dir;
}

QString VersionFileStorage::supportDir()
{
    {
        QMutexLocker lock(&supportDirMutex);
        if (!supportDirOverride.isEmpty())
            return supportDirOverride;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString VersionFileStorage::blobDir() { return ensuredDir(QStringLiteral("tessarin-blobs")); }
QString VersionFileStorage::baseDir() { return ensuredDir(QStringLiteral("tessarin-versions")); }

bool VersionFileStorage::isDigest(QString const& digest)
{
    static QRegularExpression const hex64(QStringLiteral("^[0-9a-f]{64}$"));
    return hex64.match(digest).hasMatch();
}

QString VersionFileStorage::blobPath(QString const& digest) { return QDir(blobDir()).filePath(digest); }

std::expected<QString, QString> VersionFileStorage::writeBlob(QString const& digest, QByteArray const& bytes)
{
    if (!isDigest(digest))
        return std::unexpected(QStringLiteral("Not a content digest: %1").arg(digest));
    QString const dir = blobDir();
    QString const path = QDir(dir).filePath(digest);
    QFileInfo const existing(path);
    if (existing.isFile() && existing.size() == bytes.size())
        return path;

    // Written beside its final name, flushed, renamed over it and the folder flushed: a
    // crash leaves either no blob or the whole blob, never a part of one.
    if (auto const written = files::writeFileAtomically(path, bytes); !written)
        return std::unexpected(written.error());
    return path;
}

std::optional<QByteArray> VersionFileStorage::readBlob(QString const& digest)
{
    QString const trimmed = digest.trimmed();
    if (!isDigest(trimmed))
        return std::nullopt;
    auto read = files::readRegularFile(QDir(blobDir()).filePath(trimmed), maxStoredFileBytes);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

void VersionFileStorage::deleteBlob(QString const& digest)
{
    QString const trimmed = digest.trimmed();
    if (!isDigest(trimmed))
        return;
    QFile::remove(QDir(blobDir()).filePath(trimmed));
}

std::expected<std::optional<QByteArray>, QString> VersionFileStorage::readVersionBytes(QString const& path)
{
    if (path.trimmed().isEmpty())
        return std::optional<QByteArray> {};
    auto read = files::readRegularFile(path, maxStoredFileBytes);
    if (read.status == files::FileReadStatus::missing)
        return std::optional<QByteArray> {};
    if (!read.ok())
        return std::unexpected(
            QStringLiteral("Cannot read %1: it %2").arg(path, files::describeFileRead(read, maxStoredFileBytes)));
    return std::optional<QByteArray> { std::move(read.bytes) };
}

void VersionFileStorage::deleteVersionBytes(QString const& path)
{
    if (path.trimmed().isEmpty())
        return;
    QFile::remove(path);
}

void VersionFileStorage::deleteDocumentDir(QString const& documentId)
{
    QString const id = documentId.trimmed();
    // A document id is one folder name; anything that could climb out is not deleted.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id == QLatin1String(".") || id == QLatin1String(".."))
        return;
    QDir dir(QDir(baseDir()).filePath(id));
    if (dir.exists())
        dir.removeRecursively();
}

QSet<QString> VersionFileStorage::knownBlobShas()
{
    QSet<QString> out;
    QDir const dir(blobDir());
    for (auto const& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!info.fileName().endsWith(QLatin1String(".tmp")))
            out.insert(info.fileName());
    }
    return out;
}

QSet<QString> VersionFileStorage::knownVersionPaths()
{
    QSet<QString> out;
    QDir const base(baseDir());
    for (auto const& sub : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        for (auto const& info :
            QDir(sub.absoluteFilePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            if (!info.fileName().endsWith(QLatin1String(".tmp")))
                out.insert(info.absoluteFilePath());
        }
    }
    return out;
}

int VersionFileStorage::removeStaleTemporaryFiles()
{
    int removed = 0;
    QDir const dir(blobDir());
    for (auto const& info :
        dir.entryInfoList({ QStringLiteral("*.tmp") }, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (QFile::remove(info.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

std::optional<QDateTime> VersionFileStorage::modifiedAt(QString const& path)
{
    QFileInfo const info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

} // namespace tessarin::versioning
