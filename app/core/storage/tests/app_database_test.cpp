#include "app/core/storage/database/database_open.h"
#include "app/core/storage/database/local_id.h"
#include "app/core/storage/database/query_helpers.h"
#include "app/core/storage/database/schema.h"
#include "app/platform/errors/try.h"
#include "storage_test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>

using namespace tessarin::storage;
using namespace tessarin::storage::testing;

namespace {

QStringList names(Connection& db, QString const& type)
{
    QStringList out;
    auto rows = db.select(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY name"),
        { type });
    for (auto const& row : *rows)
        out << std::get<QString>(*row.value(u"name"));
    return out;
}

qint64 pragma(Connection& db, QString const& name) { return *scalarInteger(db, QStringLiteral("PRAGMA ") + name); }

} // namespace

TEST(AppDatabaseOpen, NewFileHasTheWholeSchemaAtVersion19)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("sub/folder/tessarin_local.sqlite"));
    auto db = openDatabaseFile(path);
    ASSERT_TRUE(db.has_value()) << db.error().message.toStdString();
    EXPECT_EQ(pragma(**db, QStringLiteral("user_version")), 19);
    EXPECT_EQ(pragma(**db, QStringLiteral("foreign_keys")), 1);
    EXPECT_EQ(names(**db, QStringLiteral("table")).size(), 19);
    auto indexes = names(**db, QStringLiteral("index"));
    for (auto const& name : schemaIndexNames())
        EXPECT_TRUE(indexes.contains(name)) << name.toStdString();
    auto check = (*db)->select(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(std::get<QString>(*check->front().cell(0)), QStringLiteral("ok"));
}

TEST(AppDatabaseOpen, FileAtCurrentVersionIsOpenedAsItIs)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("db.sqlite"));
    {
        auto first = openDatabaseFile(path);
        ASSERT_TRUE(first.has_value());
        // A marker table that no creation or upgrade would touch or remove.
        ASSERT_TRUE((*first)->executeScript(QStringLiteral("CREATE TABLE marker (x)")).has_value());
    }
    auto again = openDatabaseFile(path);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(names(**again, QStringLiteral("table")).contains(QStringLiteral("marker")));
    EXPECT_EQ(pragma(**again, QStringLiteral("foreign_keys")), 1);
}

TEST(AppDatabaseOpen, FirstStartCreatesTheDefaultFile)
{
    // The test main points HOME and the Documents folder into a private temporary folder.
    AppDatabase db(AppDatabase::defaultPath());
    expectOk(await(db.ready()));
    EXPECT_TRUE(QFile::exists(AppDatabase::defaultPath()));
    auto version
        = valueOf(await(db.run([](Connection& c) { return scalarInteger(c, QStringLiteral("PRAGMA user_version")); })));
    EXPECT_EQ(version, 19);
}

TEST(AppDatabaseOpen, FailedOpenFailsEveryLaterCall)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("garbage.sqlite"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    AppDatabase db(path);
    auto first = await(db.ready());
    ASSERT_FALSE(first.has_value());
    auto second = await(db.countTopics());
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().message, first.error().message);
}

TEST(AppDatabase, ClosedDatabaseRefusesWork)
{
    TempDatabase db;
    expectOk(await(db->close()));
    auto count = await(db->countTopics());
    ASSERT_FALSE(count.has_value());
    EXPECT_EQ(count.error().kind, StorageErrorKind::Closed);
}

// Calls with nothing to look up or record are answered at once, so they succeed even on a
// database that can no longer run a statement.
TEST(AppDatabase, EmptyArgumentsAreAnsweredWithoutTheDatabase)
{
    TempDatabase db;
    expectOk(await(db->close()));
    EXPECT_TRUE(valueOf(await(db->bakedNoteIdsForFile(QString()))).isEmpty());
    expectOk(await(db->markNotesBaked({ QStringLiteral("a") }, QString())));
    expectOk(await(db->markNotesBaked({ QString(), QString() }, QStringLiteral("h"))));
    expectOk(await(db->markNotesBaked({}, QStringLiteral("h"))));
    EXPECT_TRUE(valueOf(await(db->chatSessionsForScopes({ QStringLiteral("  "), QString() }, std::nullopt))).empty());
    EXPECT_TRUE(valueOf(await(db->attachmentsForSessions({}))).empty());
    EXPECT_TRUE(valueOf(await(db->attachmentsForSessions({ QStringLiteral(" ") }))).empty());
    // Anything real still needs the database.
    EXPECT_FALSE(await(db->attachmentsForSessions({ QStringLiteral("c1") })).has_value());
}

TEST(AppDatabase, ClearAllLocalEmptiesEveryTableAndKeepsTheSchema)
{
    TempDatabase db;
    expectOk(await(db->clearAllLocal()));
    auto seeded = await(db->transaction([](Connection& c) -> DbResult<void> {
        for (auto const& sql : {
                 "INSERT INTO local_topics (id, title) VALUES ('t1', 'Topic')",
                 "INSERT INTO workspaces (id, owner_key, name, path) VALUES ('w1', 'local', 'W', '/w')",
                 "INSERT INTO workspace_table_index_entries (id, workspace_id, name, file_name) VALUES ('x', 'w1', "
                 "'X', 'x.json')",
                 "INSERT INTO chat_sessions (id, scope_id) VALUES ('c1', 'global')",
                 "INSERT INTO chat_messages (id, session_id, role) VALUES ('m1', 'c1', 'user')",
                 "INSERT INTO tracked_documents (id, name) VALUES ('d1', 'a.txt')",
                 "INSERT INTO document_versions (id, document_id) VALUES ('v1', 'd1')",
                 "INSERT INTO playbooks (id, name, content_json) VALUES ('p', 'P', '{}')",
             })
            TRY(c.execute(QString::fromLatin1(sql)));
        return {};
    }));
    expectOk(seeded);
    expectOk(await(db->clearAllLocal()));
    auto state = valueOf(await(db->run([](Connection& c) -> DbResult<std::pair<qint64, qint64>> {
        qint64 rows = 0;
        for (auto const* t : allTables())
            rows += *scalarInteger(c, QStringLiteral("SELECT COUNT(*) FROM ") + t->sqlName);
        return std::pair { rows, *scalarInteger(c, QStringLiteral("PRAGMA user_version")) };
    })));
    EXPECT_EQ(state.first, 0);
    EXPECT_EQ(state.second, 19);
}

TEST(AppDatabase, FailedTransactionWritesNothing)
{
    TempDatabase db;
    auto failed = await(db->transaction([](Connection& c) -> DbResult<void> {
        TRY(c.execute(QStringLiteral("INSERT INTO local_topics (id, title) VALUES ('t1', 'Topic')")));
        // A plain insert of an existing key fails with SQLite's constraint error.
        TRY(c.execute(QStringLiteral("INSERT INTO local_topics (id, title) VALUES ('t1', 'Again')")));
        return {};
    }));
    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(valueOf(await(db->countTopics())), 0);
}

// A job that throws, or one that opens a transaction and never ends it, must not leave the
// connection inside a transaction: every later write would be swallowed by it.
TEST(AppDatabase, JobsNeverLeaveATransactionOpen)
{
    using Job = std::function<DbResult<void>(Connection&)>;
    auto insertFollow = [](Connection& c, char const* id) {
        return c.execute(
            QStringLiteral("INSERT INTO local_entity_follows (entity_id) VALUES (?)"), { QString::fromLatin1(id) });
    };
    struct Case {
        char const* name;
        bool asTransaction;
        Job job;
    };
    for (auto const& c : std::vector<Case> {
             { "throws inside a transaction", true,
                 [&](Connection& db) -> DbResult<void> {
                     (void)insertFollow(db, "lost");
                     throw std::runtime_error("job failed");
                 } },
             { "throws after beginning by hand", false,
                 [&](Connection& db) -> DbResult<void> {
                     (void)db.executeScript(QStringLiteral("BEGIN"));
                     (void)insertFollow(db, "lost");
                     throw std::runtime_error("job failed");
                 } },
             { "begins by hand and returns", false,
                 [&](Connection& db) -> DbResult<void> {
                     (void)db.executeScript(QStringLiteral("BEGIN"));
                     (void)insertFollow(db, "lost");
                     return {};
                 } },
         }) {
        TempDatabase db;
        auto failed = c.asTransaction ? await(db->transaction(c.job)) : await(db->run(c.job));
        EXPECT_FALSE(failed.has_value()) << c.name;
        expectOk(await(db->run([&](Connection& conn) -> DbResult<void> {
            TRY(insertFollow(conn, "kept"));
            return {};
        })));
        // Another connection sees only committed rows.
        Connection other(db->path());
        auto rows = other.select(QStringLiteral("SELECT entity_id FROM local_entity_follows"));
        ASSERT_TRUE(rows.has_value()) << c.name;
        ASSERT_EQ(rows->size(), 1u) << c.name;
        EXPECT_EQ(std::get<QString>(*rows->front().cell(0)), QStringLiteral("kept")) << c.name;
    }
}

TEST(LocalId, FormatAndUniqueness)
{
    static QRegularExpression const shape(QStringLiteral("^chat_(\\d+)_(\\d{4})$"));
    QSet<QString> seen;
    qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Far more ids than one millisecond has suffixes, from several threads at once.
    std::vector<std::thread> threads;
    std::mutex mutex;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            QStringList mine;
            for (int i = 0; i < 5000; ++i)
                mine << newLocalId(QStringLiteral("chat"));
            std::lock_guard lock(mutex);
            for (auto const& id : mine)
                seen.insert(id);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(seen.size(), 20000);
    for (auto const& id : seen) {
        auto match = shape.match(id);
        ASSERT_TRUE(match.hasMatch()) << id.toStdString();
        EXPECT_GE(match.captured(1).toLongLong(), before);
        int suffix = match.captured(2).toInt();
        EXPECT_GE(suffix, 1000);
        EXPECT_LE(suffix, 9999);
    }
}
