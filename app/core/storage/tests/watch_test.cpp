#include "storage_test_support.h"

using namespace tessarin::storage;
using namespace tessarin::storage::testing;

namespace {

void addChat(AppDatabase& db, QString id)
{
    ChatSessionsCompanion c;
    c.set(&ChatSession::id, id).set(&ChatSession::scopeId, QStringLiteral("s"));
    ASSERT_TRUE(await(db.insert(c)).has_value());
}

void addMessage(AppDatabase& db, QString id, QString chat)
{
    ChatMessagesCompanion m;
    m.set(&ChatMessage::id, id).set(&ChatMessage::sessionId, chat).set(&ChatMessage::role, QStringLiteral("user"));
    ASSERT_TRUE(await(db.insert(m)).has_value());
}

} // namespace

TEST(Watches, RerunAfterWritesToReadTablesIncludingCascades)
{
    TempDatabase db;
    std::vector<std::size_t> sizes;
    auto watch = db->watchNonEmptyChatSessions(QStringLiteral("s"), std::nullopt,
        [&](DbResult<std::vector<ChatSession>> chats) { sizes.push_back(valueOf(std::move(chats)).size()); });
    ASSERT_TRUE(spinUntil([&] { return sizes.size() == 1; }));
    EXPECT_EQ(sizes.back(), 0u);

    addChat(*db, QStringLiteral("c"));
    addMessage(*db, QStringLiteral("m"), QStringLiteral("c"));
    settle(*db);
    EXPECT_EQ(sizes.back(), 1u);

    // A write to a table the watch does not read runs nothing.
    auto settled = sizes.size();
    ASSERT_TRUE(await(db->insert(WorkspacesCompanion::insert(
                          QStringLiteral("w"), QStringLiteral("o"), QStringLiteral("n"), QStringLiteral("/p"))))
                    .has_value());
    settle(*db);
    EXPECT_EQ(sizes.size(), settled);

    // A raw statement that names nothing still counts through the cascade it causes.
    ASSERT_TRUE(await(db->run([](Connection& c) {
        return c.execute(QStringLiteral("DELETE FROM chat_sessions WHERE id = 'c'"));
    })).has_value());
    ASSERT_TRUE(spinUntil([&] { return sizes.back() == 0; }));
}

TEST(Watches, ManyWritesInOneTurnCoalesceAndStopWhenReleased)
{
    TempDatabase db;
    int runs = 0;
    std::size_t last = 0;
    auto watch = db->watchNonEmptyChatSessionsForUser(std::nullopt, [&](DbResult<std::vector<ChatSession>> chats) {
        ++runs;
        last = valueOf(std::move(chats)).size();
    });
    ASSERT_TRUE(spinUntil([&] { return runs == 1; }));
    // Ten jobs queued back to back: their notices arrive before the event loop turns.
    std::vector<QCoro::Task<DbResult<int>>> jobs;
    for (int i = 0; i < 10; ++i)
        jobs.push_back(db->run([i](Connection& c) {
            auto ok = c.execute(QStringLiteral("INSERT INTO chat_sessions (id, scope_id) VALUES (?, 's')"),
                { QStringLiteral("c%1").arg(i) });
            if (!ok)
                return ok;
            return c.execute(QStringLiteral("INSERT INTO chat_messages (id, session_id, role) VALUES (?, ?, 'user')"),
                { QStringLiteral("m%1").arg(i), QStringLiteral("c%1").arg(i) });
        }));
    for (auto& job : jobs)
        ASSERT_TRUE(await(std::move(job)).has_value());
    ASSERT_TRUE(spinUntil([&] { return last == 10; }));
    EXPECT_LT(runs, 11);

    watch.reset();
    int const stopped = runs;
    addChat(*db, QStringLiteral("after"));
    addMessage(*db, QStringLiteral("late"), QStringLiteral("after"));
    settle(*db);
    EXPECT_EQ(runs, stopped);
}

TEST(Watches, RevertBoundaryEmitsTrimmedChangesOnly)
{
    TempDatabase db;
    addChat(*db, QStringLiteral("c"));
    std::vector<std::optional<QString>> seen;
    auto watch = db->watchRevertBoundary(
        QStringLiteral("c"), [&](DbResult<std::optional<QString>> v) { seen.push_back(valueOf(std::move(v))); });
    ASSERT_TRUE(spinUntil([&] { return seen.size() == 1; }));
    auto setBoundary = [&](std::optional<QString> value) {
        ChatSessionsCompanion c;
        c.set(&ChatSession::revertMessageId, value);
        ASSERT_TRUE(await(db->update(c, QStringLiteral("id = ?"), { QStringLiteral("c") })).has_value());
        settle(*db);
    };
    setBoundary(QStringLiteral("  m7 "));
    setBoundary(QStringLiteral("m7"));
    setBoundary(QStringLiteral("   "));
    EXPECT_EQ(seen, (std::vector<std::optional<QString>> { std::nullopt, QStringLiteral("m7"), std::nullopt }));
}
