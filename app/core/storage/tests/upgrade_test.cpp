#include "app/core/storage/database/database_open.h"
#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/database/schema.h"
#include "storage_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <map>

using namespace tessarin::storage;
using namespace tessarin::storage::testing;

namespace {

QString fixturePath(QString const& name)
{
    return QDir(qEnvironmentVariable("TESSARIN_SOURCE_DIR") + QStringLiteral("/tests/data/storage")).filePath(name);
}

// Builds a database file from one of the SQL fixtures.
QString buildFixture(QTemporaryDir const& dir, QString const& name)
{
    QFile sql(fixturePath(name));
    EXPECT_TRUE(sql.open(QIODevice::ReadOnly)) << name.toStdString();
    QString path = dir.filePath(name + QStringLiteral(".sqlite"));
    Connection db(path);
    auto ok = db.executeScript(QString::fromUtf8(sql.readAll()));
    EXPECT_TRUE(ok.has_value()) << name.toStdString() << ": " << (ok ? "" : ok.error().message.toStdString());
    return path;
}

QString text(SqlValue const* v)
{
    if (!v)
        return QStringLiteral("<none>");
    return describeSqlValue(*v);
}

// The schema in a form that ignores the physical column order: every table's columns with
// type, nullability, default and key position, its foreign keys, and every index name.
std::map<QString, QStringList> normalisedSchema(Connection& db)
{
    std::map<QString, QStringList> out;
    auto tables
        = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (auto const& t : *tables) {
        QString name = std::get<QString>(*t.cell(0));
        QStringList columns;
        auto info = db.select(
            QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), { name });
        for (auto const& c : *info)
            columns << QStringList { text(c.cell(0)), text(c.cell(1)), text(c.cell(2)), text(c.cell(3)),
                text(c.cell(4)) }
                           .join(u'|');
        auto keys = db.select(
            QStringLiteral("SELECT \"from\", \"table\", \"to\", on_delete FROM pragma_foreign_key_list(?)"), { name });
        for (auto const& f : *keys)
            columns << QStringLiteral("fk:")
                    + QStringList { text(f.cell(0)), text(f.cell(1)), text(f.cell(2)), text(f.cell(3)) }.join(u'|');
        columns.sort();
        out[name] = columns;
    }
    QStringList indexes;
    auto indexRows
        = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'"));
    for (auto const& i : *indexRows)
        indexes << std::get<QString>(*i.cell(0));
    indexes.sort();
    out[QStringLiteral("<indexes>")] = indexes;
    return out;
}

std::map<QString, QStringList> freshSchema()
{
    QTemporaryDir dir;
    auto db = openDatabaseFile(dir.filePath(QStringLiteral("fresh.sqlite")));
    EXPECT_TRUE(db.has_value());
    return normalisedSchema(**db);
}

qint64 scalar(Connection& db, char const* sql)
{
    auto v = scalarInteger(db, QString::fromLatin1(sql));
    EXPECT_TRUE(v.has_value()) << sql;
    return v ? *v : -1;
}

QByteArray fileHash(QString const& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class UpgradeFromVersion : public ::testing::TestWithParam<int> { };

TEST_P(UpgradeFromVersion, EndsWithTheCurrentSchemaAndKeepsEveryRow)
{
    int const version = GetParam();
    QTemporaryDir dir;
    QString name = QStringLiteral("v%1.sql").arg(version, 2, 10, QLatin1Char('0'));
    QString path = buildFixture(dir, name);

    std::map<QString, qint64> before;
    {
        Connection old(path);
        for (auto const* t : allTables())
            if (*tableExists(old, t->sqlName))
                before[t->sqlName] = *scalarInteger(old, QStringLiteral("SELECT COUNT(*) FROM ") + t->sqlName);
    }

    auto db = openDatabaseFile(path);
    ASSERT_TRUE(db.has_value()) << db.error().message.toStdString();
    Connection& c = **db;
    EXPECT_EQ(scalar(c, "PRAGMA user_version"), 19);
    EXPECT_EQ(scalar(c, "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(normalisedSchema(c), freshSchema());
    for (auto const& [table, count] : before)
        EXPECT_EQ(*scalarInteger(c, QStringLiteral("SELECT COUNT(*) FROM ") + table), count) << table.toStdString();
    auto check = c.select(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(text(check->front().cell(0)), QStringLiteral("ok"));
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);

    // Rows that existed before a column was added read that column's default.
    if (version >= 2 && version < 9) {
        EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM chat_messages WHERE mentions_json = '[]'"), 2);
    }
    if (version >= 2 && version < 10) {
        EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM chat_messages WHERE usage_json IS NULL"), 2);
    }
    if (version >= 2 && version < 5) {
        EXPECT_EQ(
            scalar(c, "SELECT COUNT(*) FROM chat_messages WHERE compacted = 0 AND can_continue = 0 AND model IS NULL"),
            2);
    }
    if (version >= 2 && version < 11) {
        EXPECT_EQ(
            scalar(c,
                "SELECT COUNT(*) FROM chat_sessions WHERE compaction_summary IS NULL AND compaction_spend_usd IS NULL"),
            2);
    }
    if (version >= 3 && version < 14) {
        EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM agent_attachments WHERE kind = 'file' AND item_count = 0"), 2);
    }
    if (version >= 6 && version < 12) {
        EXPECT_EQ(
            scalar(c, "SELECT COUNT(*) FROM document_versions WHERE blob_sha = '' AND change_kind = 'modified'"), 2);
    }
    if (version < 4) {
        EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM local_regulation_bookmarks WHERE abbr_snapshot IS NULL"), 2);
    }
    // Values stored before the upgrade are unchanged.
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM local_topics WHERE title = 'local__title_1'"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryOlderVersion, UpgradeFromVersion, ::testing::Range(1, 19));

TEST(Upgrade, SpecialFiles)
{
    struct Case {
        char const* fixture;
        char const* check; // a count that must be 1 afterwards
    };
    for (auto const& c : std::vector<Case> {
             // Columns already added by an earlier attempt are found, not added twice.
             { "half_applied_v08.sql",
                 "SELECT COUNT(*) = 2 FROM chat_messages WHERE mentions_json = 'chat_m_mentions_json_1' OR "
                 "mentions_json = 'chat_m_mentions_json_2'" },
             // Version 0 with tables is upgraded like version 1, not created over.
             { "version0_with_tables.sql", "SELECT COUNT(*) = 2 FROM local_topics" },
             // Duplicate workspaces keep the file opening; the unique index is left out.
             { "duplicate_workspaces_v16.sql",
                 "SELECT COUNT(*) = 0 FROM sqlite_master WHERE name = 'workspaces_owner_path'" },
         }) {
        QTemporaryDir dir;
        QString path = buildFixture(dir, QString::fromLatin1(c.fixture));
        auto db = openDatabaseFile(path);
        ASSERT_TRUE(db.has_value()) << c.fixture << ": " << db.error().message.toStdString();
        EXPECT_EQ(scalar(**db, "PRAGMA user_version"), 19) << c.fixture;
        EXPECT_EQ(scalar(**db, c.check), 1) << c.fixture;
    }
}

TEST(Upgrade, DuplicateWorkspacesGetTheUniqueIndexOnceResolved)
{
    QTemporaryDir dir;
    QString path = buildFixture(dir, QStringLiteral("duplicate_workspaces_v16.sql"));
    {
        auto db = openDatabaseFile(path);
        ASSERT_TRUE(db.has_value());
        ASSERT_TRUE((*db)->execute(QStringLiteral("DELETE FROM workspaces WHERE id = 'ws_dup'")).has_value());
    }
    auto db = openDatabaseFile(path);
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(scalar(**db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'workspaces_owner_path'"), 1);
}

TEST(Upgrade, RefusedFilesAreLeftUntouched)
{
    struct Case {
        char const* name;
        bool garbage;
        StorageErrorKind kind;
    };
    for (auto const& c : std::vector<Case> {
             { "newer_v25.sql", false, StorageErrorKind::NewerVersion },
             { "garbage", true, StorageErrorKind::Sqlite },
         }) {
        QTemporaryDir dir;
        QString path;
        if (c.garbage) {
            path = dir.filePath(QStringLiteral("garbage.sqlite"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 1000; ++i)
                f.write("not a database at all ");
        } else {
            path = buildFixture(dir, QString::fromLatin1(c.name));
        }
        QByteArray hash = fileHash(path);
        auto db = openDatabaseFile(path);
        ASSERT_FALSE(db.has_value()) << c.name;
        EXPECT_EQ(db.error().kind, c.kind) << c.name;
        if (c.kind == StorageErrorKind::NewerVersion) {
            EXPECT_EQ(
                db.error().message, QStringLiteral("The local database was written by a newer version of Tessarin"));
        }
        EXPECT_EQ(fileHash(path), hash) << c.name;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal"))) << c.name;
    }
}

TEST(Upgrade, FailedUpgradeLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    QString path = buildFixture(dir, QStringLiteral("v08.sql"));
    {
        // A view holding the name of an index makes the upgrade fail near its end, after
        // earlier steps (such as adding "chat_messages"."mentions_json") changed the file.
        Connection old(path);
        ASSERT_TRUE(old.executeScript(QStringLiteral("CREATE VIEW document_versions_message_idx AS SELECT 1 AS x"))
                        .has_value());
    }
    QByteArray hash = fileHash(path);
    auto db = openDatabaseFile(path);
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(fileHash(path), hash);
    Connection after(path);
    EXPECT_EQ(*scalarInteger(after, QStringLiteral("PRAGMA user_version")), 8);
    EXPECT_FALSE(*columnExists(after, QStringLiteral("chat_messages"), QStringLiteral("mentions_json")));
}

TEST(Upgrade, TablesMissingFromAnOldFileAreCreatedWhole)
{
    QTemporaryDir dir;
    QString path = buildFixture(dir, QStringLiteral("v03.sql"));
    {
        // Step 4 adds a column to this table; without it the last pass creates it instead.
        Connection old(path);
        ASSERT_TRUE(
            old.executeScript(QStringLiteral("DROP TABLE local_regulation_bookmarks; DROP TABLE local_entity_follows"))
                .has_value());
    }
    auto db = openDatabaseFile(path);
    ASSERT_TRUE(db.has_value()) << db.error().message.toStdString();
    EXPECT_EQ(normalisedSchema(**db), freshSchema());
}

// A table of an older build that lacks a time-stamped column and holds rows cannot take that
// column by ALTER TABLE (its default is an expression); it is rebuilt, keeping every row and
// every value, also of columns the current schema does not know.
TEST(Upgrade, MissingTimeColumnOfATableWithRowsIsAddedByRebuilding)
{
    QTemporaryDir dir;
    QString path = buildFixture(dir, QStringLiteral("v18.sql"));
    qint64 rowsBefore = 0;
    {
        Connection old(path);
        ASSERT_TRUE(old.executeScript(QStringLiteral("ALTER TABLE local_topics DROP COLUMN updated_at; "
                                                     "ALTER TABLE local_topics ADD COLUMN legacy_note TEXT; "
                                                     "UPDATE local_topics SET legacy_note = 'kept ' || id"))
                        .has_value());
        rowsBefore = scalar(old, "SELECT COUNT(*) FROM local_topics");
        ASSERT_GT(rowsBefore, 0);
    }
    auto db = openDatabaseFile(path);
    ASSERT_TRUE(db.has_value()) << db.error().message.toStdString();
    Connection& c = **db;
    EXPECT_EQ(scalar(c, "PRAGMA user_version"), 19);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM local_topics"), rowsBefore);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM local_topics WHERE updated_at > 0 AND legacy_note = 'kept ' || id"),
        rowsBefore);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM local_topics WHERE title = 'local__title_1'"), 1);
    auto expected = freshSchema();
    expected[QStringLiteral("local_topics")] << QStringLiteral("legacy_note|TEXT|0|null|0");
    expected[QStringLiteral("local_topics")].sort();
    EXPECT_EQ(normalisedSchema(c), expected);
    auto check = c.select(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(text(check->front().cell(0)), QStringLiteral("ok"));
}
