#include "app/core/storage/database/database_open.h"

#include "app/core/storage/database/database_location.h"
#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/database/schema.h"
#include "app/core/storage/database/upgrade.h"
#include "app/platform/errors/try.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace tessarin::storage {

namespace {

    // SQLite's own temporary files (large sorts, temporary tables) go to the application's
    // private temporary folder. The setting is process-wide and must be made before
    // connections use it, so it is made once, before the first connection opens.
    void useAppTemporaryFolder()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            QString const folder = sqliteTemporaryFolder();
            if (folder.isEmpty())
                return;
            sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
        });
    }

    bool writable(QString const& path)
    {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
    }

    // SQLite opens a file it may not write read-only without a word, and the first write
    // then fails. Such a file is refused before SQLite touches it, so no -wal or -shm files
    // are made beside it. WAL journaling also needs the folder when those files are missing.
    bool readOnlyDatabase(QString const& path)
    {
        QFileInfo const file(path);
        if (!file.exists())
            return false;
        if (!writable(path))
            return true;
        bool const companionsMissing
            = !QFileInfo::exists(path + QStringLiteral("-wal")) || !QFileInfo::exists(path + QStringLiteral("-shm"));
        return companionsMissing && !writable(file.absolutePath());
    }

} // namespace

DbResult<std::unique_ptr<Connection>> openDatabaseFile(QString const& path)
{
    QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return storageFailure(StorageErrorKind::Io, QStringLiteral("Cannot create the folder %1").arg(folder.path()));

    if (readOnlyDatabase(path))
        return storageFailure(StorageErrorKind::ReadOnly, QString::fromLatin1(readOnlyMessage) + path);

    useAppTemporaryFolder();
    std::unique_ptr<Connection> db;
    try {
        db = std::make_unique<Connection>(path);
    } catch (std::exception const& e) {
        return storageFailure(StorageErrorKind::Sqlite, QString::fromUtf8(e.what()));
    }

    auto version = TRY(scalarInteger(*db, QStringLiteral("PRAGMA user_version")));
    if (version > currentSchemaVersion)
        return storageFailure(StorageErrorKind::NewerVersion, QString::fromLatin1(newerVersionMessage));

    if (version != currentSchemaVersion) {
        auto tables = TRY(scalarInteger(*db,
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")));
        bool const fresh = version == 0 && tables == 0;
        int const from = version == 0 ? 1 : int(version);
        TRY(db->transaction([&]() -> DbResult<void> {
            TRY(fresh ? createSchema(*db) : upgradeSchema(*db, from));
            return db->executeScript(QStringLiteral("PRAGMA user_version = %1").arg(currentSchemaVersion));
        }));
    } else {
        // A file whose unique workspace index had to be left out (duplicate rows) gets it
        // once the duplicates are gone; every other index is already there.
        TRY(ensureIndexes(*db));
    }

    TRY(db->select(QStringLiteral("PRAGMA journal_mode = WAL")));
    // The watched chat lists read a message index of several megabytes on every re-run;
    // SQLite's default page cache (2 MB) would reread it from the file each time.
    TRY(db->executeScript(QStringLiteral("PRAGMA cache_size = -16384")));
    TRY(db->executeScript(QStringLiteral("PRAGMA foreign_keys = ON")));
    (void)db->takeWrittenTables();
    return db;
}

} // namespace tessarin::storage
