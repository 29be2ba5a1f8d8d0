#include "app/core/storage/database/database_location.h"
#include "app/core/storage/database/database_open.h"
#include "app/core/storage/database/query_helpers.h"
#include "storage_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessarin::storage;

namespace {

void writeFile(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList filesIn(QString const& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TEST(DatabaseLocation, DefaultFileIsInTheApplicationDataFolder)
{
    // The test main points XDG_DATA_HOME into a private folder; the application is "tessarin".
    QString const expectedFolder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("tessarin"));
    QFileInfo const path(defaultDatabasePath());
    EXPECT_EQ(path.absolutePath(), expectedFolder);
    EXPECT_EQ(path.fileName(), QStringLiteral("tessarin_local.sqlite"));
    EXPECT_EQ(path.absolutePath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(AppDatabase::defaultPath(), defaultDatabasePath());
    EXPECT_EQ(QFileInfo(legacyDatabasePath()).absolutePath(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

TEST(DatabaseLocation, LegacyFileMovesWithItsCompanionsOnlyToAnEmptyPlace)
{
    struct Case {
        char const* name;
        QStringList atOld; // suffixes: "" is the main file
        QStringList atNew;
        bool moved;
        QStringList expectedNew; // what the new place holds afterwards, by suffix
    };
    std::vector<Case> const cases {
        { "main, -wal and -shm move together", { "", "-wal", "-shm" }, {}, true, { "", "-shm", "-wal" } },
        { "a main file alone moves", { "" }, {}, true, { "" } },
        { "a database at the new place stays, the old one too", { "", "-wal" }, { "" }, false, { "" } },
        { "nothing at the old place", {}, {}, false, {} },
        { "companions without a main file at the old place stay", { "-wal" }, {}, false, {} },
        { "leftovers of an interrupted move give way", { "", "-wal" }, { "-wal", "-shm" }, true, { "", "-wal" } },
    };
    for (auto const& c : cases) {
        QTemporaryDir dir;
        QString const from = dir.filePath(QStringLiteral("Documents/tessarin_local.sqlite"));
        QString const to = dir.filePath(QStringLiteral("data/tessarin/tessarin_local.sqlite"));
        QDir(dir.path()).mkpath(QStringLiteral("Documents"));
        QDir(dir.path()).mkpath(QStringLiteral("data/tessarin"));
        for (auto const& suffix : c.atOld)
            writeFile(from + suffix, "old" + suffix.toLatin1());
        for (auto const& suffix : c.atNew)
            writeFile(to + suffix, "new" + suffix.toLatin1());

        auto const moved = moveLegacyDatabase(from, to);
        ASSERT_TRUE(moved.has_value()) << c.name << ": " << moved.error().message.toStdString();
        EXPECT_EQ(*moved, c.moved) << c.name;
        QStringList expectedFiles;
        for (auto const& suffix : c.expectedNew)
            expectedFiles << QStringLiteral("tessarin_local.sqlite") + suffix;
        EXPECT_EQ(filesIn(dir.filePath(QStringLiteral("data/tessarin"))), expectedFiles) << c.name;
        if (c.moved) {
            EXPECT_TRUE(filesIn(dir.filePath(QStringLiteral("Documents"))).isEmpty()) << c.name;
            for (auto const& suffix : c.atOld)
                EXPECT_EQ(readFile(to + suffix), "old" + suffix.toLatin1()) << c.name;
        } else {
            EXPECT_EQ(filesIn(dir.filePath(QStringLiteral("Documents"))).size(), c.atOld.size()) << c.name;
        }
    }
}

TEST(DatabaseLocation, MovedDatabaseKeepsItsRows)
{
    QTemporaryDir dir;
    QString const from = dir.filePath(QStringLiteral("Documents/tessarin_local.sqlite"));
    QString const to = dir.filePath(QStringLiteral("data/tessarin/tessarin_local.sqlite"));
    {
        auto db = openDatabaseFile(from);
        ASSERT_TRUE(db.has_value());
        ASSERT_TRUE((*db)->execute(QStringLiteral("INSERT INTO local_topics (id, title) VALUES ('t1', 'Kept')")));
    }
    auto const moved = moveLegacyDatabase(from, to);
    ASSERT_TRUE(moved.has_value() && *moved);
    auto db = openDatabaseFile(to);
    ASSERT_TRUE(db.has_value());
    auto const kept = scalarInteger(**db, QStringLiteral("SELECT COUNT(*) FROM local_topics WHERE title = 'Kept'"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, 1);
}

TEST(DatabaseLocation, StartMovesTheDatabaseOutOfTheDocumentsFolder)
{
    QString const legacy = legacyDatabasePath();
    QDir().mkpath(QFileInfo(legacy).absolutePath());
    QFile::remove(defaultDatabasePath());
    writeFile(legacy, "legacy");
    writeFile(legacy + QStringLiteral("-wal"), "legacy-wal");

    EXPECT_EQ(databasePathForStart(), defaultDatabasePath());
    EXPECT_FALSE(QFileInfo::exists(legacy));
    EXPECT_EQ(readFile(defaultDatabasePath()), "legacy");
    EXPECT_EQ(readFile(defaultDatabasePath() + QStringLiteral("-wal")), "legacy-wal");
    QFile::remove(defaultDatabasePath());
    QFile::remove(defaultDatabasePath() + QStringLiteral("-wal"));
}

TEST(DatabaseLocation, SqliteTemporaryFilesGoToAPrivateFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(openDatabaseFile(dir.filePath(QStringLiteral("db.sqlite"))).has_value());
    QString const folder = sqliteTemporaryFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_NE(sqlite3_temp_directory, nullptr);
    EXPECT_EQ(QString::fromLocal8Bit(sqlite3_temp_directory), folder);
    EXPECT_NE(QDir(folder).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
}
