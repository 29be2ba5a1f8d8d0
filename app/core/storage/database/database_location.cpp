#include "app/core/storage/database/database_location.h"

#include "app/core/storage/database/schema.h"
#include "app/platform/errors/try.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tessarin::storage {

namespace {

    // SQLite names its companions after the main file.
    constexpr char const* companionSuffixes[] = { "-wal", "-shm" };

    bool present(QString const& path)
    {
        QFileInfo const info(path);
        return info.exists() || info.isSymLink();
    }

    DbResult<void> moveFile(QString const& from, QString const& to)
    {
        if (QFile::rename(from, to))
            return {};
        return storageFailure(StorageErrorKind::Io, QStringLiteral("Cannot move %1 to %2").arg(from, to));
    }

} // namespace

QString defaultDatabasePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral(".local/share/tessarin"));
    return QDir(folder).filePath(QString::fromLatin1(databaseFileName));
}

QString legacyDatabasePath()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QString::fromLatin1(databaseFileName));
}

DbResult<bool> moveLegacyDatabase(QString const& from, QString const& to)
{
    QFileInfo const source(from);
    if (!source.isFile() || present(to) || source.absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return false;
    QDir const folder = QFileInfo(to).absoluteDir();
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return storageFailure(StorageErrorKind::Io, QStringLiteral("Cannot create the folder %1").arg(folder.path()));
    for (char const* suffix : companionSuffixes) {
        QString const source = from + QLatin1String(suffix);
        QString const target = to + QLatin1String(suffix);
        // A companion without its main file belongs to no database this one could use.
        if (present(target) && !QFile::remove(target))
            return storageFailure(StorageErrorKind::Io, QStringLiteral("Cannot remove %1").arg(target));
        if (present(source))
            TRY(moveFile(source, target));
    }
    TRY(moveFile(from, to));
    return true;
}

QString databasePathForStart()
{
    QString const legacy = legacyDatabasePath();
    QString const path = defaultDatabasePath();
    auto const moved = moveLegacyDatabase(legacy, path);
    if (!moved) {
        qCWarning(lcStorage).noquote() << "The local database stays in" << legacy
                                       << "for now:" << moved.error().message;
        return legacy;
    }
    if (*moved)
        qCInfo(lcStorage).noquote() << "Moved the local database from" << legacy << "to" << path;
    return path;
}

QString sqliteTemporaryFolder()
{
    // QTemporaryDir makes a folder of a fresh random name with mode 0700.
    static QTemporaryDir const folder(QDir(QDir::tempPath()).filePath(QStringLiteral("tessarin-sqlite-XXXXXX")));
    return folder.isValid() ? folder.path() : QString();
}

} // namespace tessarin::storage
