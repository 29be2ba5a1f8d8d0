#include "app/core/storage/database_open.h"

#include "app/core/storage/query_helpers.h"
#include "app/core/storage/schema.h"
#include "app/core/storage/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <sqlite3.h>

namespace tessarin::storage {

namespace {

    // SQLite's own temporary files (large sorts, temporary tables) go to the application's
    // temporary folder. The setting is process-wide and must be made before connections
    // use it, so it is made once, before the first connection opens.
    void useAppTemporaryFolder()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            QString const folder = QDir::tempPath();
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                return;
            sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
        });
    }

} // namespace

DbResult<std::unique_ptr<Connection>> openDatabaseFile(QString const& path)
{
    QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return storageFailure(StorageErrorKind::Io, QStringLiteral("Cannot create the folder %1").arg(folder.path()));

    useAppTemporaryFolder();
    std::unique_ptr<Connection> db;
    try {
        db = std::make_unique<Connection>(path);
    } catch (std::exception const& e) {
        return storageFailure(StorageErrorKind::Sqlite, QString::fromUtf8(e.what()));
    }

    auto version = scalarInteger(*db, QStringLiteral("PRAGMA user_version"));
    if (!version)
        return std::unexpected(version.error());
    if (*version > currentSchemaVersion)
        return storageFailure(StorageErrorKind::NewerVersion, QString::fromLatin1(newerVersionMessage));

    if (*version != currentSchemaVersion) {
        auto tables = scalarInteger(*db,
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        if (!tables)
            return std::unexpected(tables.error());
        bool const fresh = *version == 0 && *tables == 0;
        int const from = *version == 0 ? 1 : int(*version);
        auto prepared = db->transaction([&]() -> DbResult<void> {
            auto schema = fresh ? createSchema(*db) : upgradeSchema(*db, from);
            if (!schema)
                return schema;
            return db->executeScript(QStringLiteral("PRAGMA user_version = %1").arg(currentSchemaVersion));
        });
        if (!prepared)
            return std::unexpected(prepared.error());
    } else {
        // A file whose unique workspace index had to be left out (duplicate rows) gets it
        // once the duplicates are gone; every other index is already there.
        if (auto indexes = ensureIndexes(*db); !indexes)
            return std::unexpected(indexes.error());
    }

    if (auto wal = db->select(QStringLiteral("PRAGMA journal_mode = WAL")); !wal)
        return std::unexpected(wal.error());
    // The watched chat lists read a message index of several megabytes on every re-run;
    // SQLite's default page cache (2 MB) would reread it from the file each time.
    if (auto cache = db->executeScript(QStringLiteral("PRAGMA cache_size = -16384")); !cache)
        return std::unexpected(cache.error());
    if (auto fk = db->executeScript(QStringLiteral("PRAGMA foreign_keys = ON")); !fk)
        return std::unexpected(fk.error());
    (void)db->takeWrittenTables();
    return db;
}

} // namespace tessarin::storage
