// The app database: 10,000 chat messages inserted in one transaction; the latency of a
// watched query's re-run after a one-row update with 1,000 chats and 200,000 messages;
// opening (creating) a fresh file; upgrading a large file of schema version 2.
#include "app/core/storage/database/app_database.h"
#include "app/core/storage/database/database_open.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tessarin::storage;

namespace {

// Runs a job on the database worker and waits for it, without an event loop.
template <class F> auto blocking(DatabaseWorker& worker, F job)
{
    auto future = worker.submit(std::move(job));
    future.waitForFinished();
    return future.result();
}

DbResult<void> insertChatsAndMessages(Connection& c, int chats, int messagesPerChat, QString const& prefix)
{
    return c.transaction([&]() -> DbResult<void> {
        for (int i = 0; i < chats; ++i) {
            QString chat = prefix + QString::number(i);
            if (auto ok = c.execute(
                    QStringLiteral("INSERT INTO chat_sessions (id, scope_id, updated_at) VALUES (?, 'global', ?)"),
                    { chat, qint64(i) });
                !ok)
                return std::unexpected(ok.error());
            for (int m = 0; m < messagesPerChat; ++m) {
                ChatMessagesCompanion row;
                row.set(&ChatMessage::id, chat + QStringLiteral("_m") + QString::number(m))
                    .set(&ChatMessage::sessionId, chat)
                    .set(&ChatMessage::role, QStringLiteral("assistant"))
                    .set(&ChatMessage::body, QStringLiteral("A message body of moderate length for the benchmark."));
                if (auto ok = insertRow(c, row); !ok)
                    return std::unexpected(ok.error());
            }
        }
        return {};
    });
}

void BM_InsertMessagesInOneTransaction(benchmark::State& state)
{
    QTemporaryDir dir;
    auto worker = std::make_unique<DatabaseWorker>(
        [p = dir.filePath(QStringLiteral("bench.sqlite"))] { return openDatabaseFile(p); });
    int round = 0;
    for (auto _ : state) {
        auto done = blocking(*worker,
            [&](Connection& c) { return insertChatsAndMessages(c, 1, 10'000, QStringLiteral("r%1_").arg(round++)); });
        if (!done)
            state.SkipWithError(done.error().message.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_InsertMessagesInOneTransaction)->Unit(benchmark::kMillisecond);

void BM_WatchRerunAfterOneRowUpdate(benchmark::State& state)
{
    QTemporaryDir dir;
    AppDatabase db(dir.filePath(QStringLiteral("bench.sqlite")));
    std::optional<DbResult<void>> seeded;
    auto seeding = db.run([](Connection& c) { return insertChatsAndMessages(c, 1'000, 200, QStringLiteral("chat")); });
    auto waitFor = [](auto&& ready) {
        while (!ready())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    bool seededDone = false;
    auto seeder = [&]() -> QCoro::Task<> {
        auto r = co_await seeding;
        seeded = r;
        seededDone = true;
    }();
    waitFor([&] { return seededDone; });
    if (!*seeded) {
        state.SkipWithError(seeded->error().message.toStdString().c_str());
        return;
    }
    int deliveries = 0;
    auto watch
        = db.watchNonEmptyChatSessionsForUser(std::nullopt, [&](DbResult<std::vector<ChatSession>>) { ++deliveries; });
    waitFor([&] { return deliveries == 1; });
    int round = 0;
    for (auto _ : state) {
        int const before = deliveries;
        ChatSessionsCompanion change;
        change.set(&ChatSession::title, QStringLiteral("Renamed %1").arg(round++));
        auto update = db.update(change, QStringLiteral("id = ?"), { QStringLiteral("chat500") });
        waitFor([&] { return deliveries > before; });
    }
}
BENCHMARK(BM_WatchRerunAfterOneRowUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The watched query alone, on the worker: what a re-run costs without the event loop.
void BM_NonEmptyChatsQuery(benchmark::State& state)
{
    QTemporaryDir dir;
    auto worker = std::make_unique<DatabaseWorker>(
        [p = dir.filePath(QStringLiteral("bench.sqlite"))] { return openDatabaseFile(p); });
    auto seeded = blocking(
        *worker, [](Connection& c) { return insertChatsAndMessages(c, 1'000, 200, QStringLiteral("chat")); });
    if (!seeded) {
        state.SkipWithError(seeded.error().message.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (state.range(0) == 0) {
            auto chats = blocking(
                *worker, [](Connection& c) { return queries::nonEmptyChatSessionsForUser(c, std::nullopt); });
            benchmark::DoNotOptimize(chats);
        } else {
            auto rows = blocking(*worker, [](Connection& c) {
                return c.select(QStringLiteral(
                    "SELECT * FROM chat_sessions WHERE user_id IS NULL AND EXISTS (SELECT 1 FROM chat_messages WHERE "
                    "session_id = chat_sessions.id) ORDER BY updated_at DESC"));
            });
            benchmark::DoNotOptimize(rows);
        }
    }
}
BENCHMARK(BM_NonEmptyChatsQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenFreshFile(benchmark::State& state)
{
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        auto db = openDatabaseFile(dir.filePath(QStringLiteral("fresh%1.sqlite").arg(round++)));
        if (!db)
            state.SkipWithError(db.error().message.toStdString().c_str());
    }
}
BENCHMARK(BM_OpenFreshFile)->Unit(benchmark::kMillisecond);

// A file as schema version 2 left it: notes, bookmarks and chats without the later columns.
QString makeOldFile(QString const& path, int chats, int messagesPerChat)
{
    Connection c(path);
    (void)c.executeScript(
        QStringLiteral("CREATE TABLE local_regulation_notes (id TEXT NOT NULL PRIMARY KEY, regulation_id TEXT NOT "
                       "NULL, user_id TEXT, note TEXT NOT NULL DEFAULT '', page INTEGER NOT NULL DEFAULT 1,"
                       " link_source TEXT, link_index INTEGER, color TEXT, document_key TEXT, source_file_id TEXT, "
                       "kind TEXT NOT NULL DEFAULT 'note', title TEXT,"
                       " pdf_text_ranges TEXT, title_snapshot TEXT, created_at INTEGER NOT NULL DEFAULT 0, updated_at "
                       "INTEGER NOT NULL DEFAULT 0);"
                       "CREATE TABLE chat_sessions (id TEXT NOT NULL PRIMARY KEY, scope_id TEXT NOT NULL, user_id "
                       "TEXT, title TEXT NOT NULL DEFAULT 'New chat', model TEXT,"
                       " created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL DEFAULT 0);"
                       "CREATE TABLE chat_messages (id TEXT NOT NULL PRIMARY KEY, session_id TEXT NOT NULL REFERENCES "
                       "chat_sessions (id) ON DELETE CASCADE, role TEXT NOT NULL,"
                       " body TEXT NOT NULL DEFAULT '', reasoning TEXT NOT NULL DEFAULT '', citations_json TEXT NOT "
                       "NULL DEFAULT '[]', tool_json TEXT NOT NULL DEFAULT '[]',"
                       " status TEXT NOT NULL DEFAULT 'done', created_at INTEGER NOT NULL DEFAULT 0);"
                       "PRAGMA user_version = 2;"));
    (void)c.transaction([&]() -> DbResult<void> {
        for (int i = 0; i < chats; ++i) {
            QString chat = QStringLiteral("chat%1").arg(i);
            (void)c.execute(QStringLiteral("INSERT INTO chat_sessions (id, scope_id) VALUES (?, 'global')"), { chat });
            for (int m = 0; m < messagesPerChat; ++m)
                (void)c.execute(QStringLiteral("INSERT INTO chat_messages (id, session_id, role, body) VALUES (?, ?, "
                                               "'user', 'old message body')"),
                    { chat + QStringLiteral("_") + QString::number(m), chat });
            (void)c.execute(
                QStringLiteral("INSERT INTO local_regulation_notes (id, regulation_id, note) VALUES (?, 'r', 'note')"),
                { chat });
        }
        return {};
    });
    return path;
}

void BM_UpgradeLargeOldFile(benchmark::State& state)
{
    QTemporaryDir dir;
    QString const original = makeOldFile(dir.filePath(QStringLiteral("old.sqlite")), 1'000, 100);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString copy = dir.filePath(QStringLiteral("copy%1.sqlite").arg(round++));
        QFile::copy(original, copy);
        state.ResumeTiming();
        auto db = openDatabaseFile(copy);
        if (!db)
            state.SkipWithError(db.error().message.toStdString().c_str());
    }
    state.counters["messages"] = 100'000;
}
BENCHMARK(BM_UpgradeLargeOldFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
