#include "storage_test_support.h"

using namespace tessarin::storage;
using namespace tessarin::storage::testing;
#include "app/platform/errors/try.h"

namespace {

QDateTime at(qint64 secs) { return QDateTime::fromSecsSinceEpoch(secs); }

void addChat(AppDatabase& db, QString id, QString scope, UserId user, qint64 updated)
{
    ChatSessionsCompanion c;
    c.set(&ChatSession::id, id)
        .set(&ChatSession::scopeId, scope)
        .set(&ChatSession::userId, user)
        .set(&ChatSession::updatedAt, at(updated));
    ASSERT_TRUE(await(db.insert(c)).has_value());
}

void addMessage(AppDatabase& db, QString id, QString chat, qint64 created)
{
    ChatMessagesCompanion m;
    m.set(&ChatMessage::id, id)
        .set(&ChatMessage::sessionId, chat)
        .set(&ChatMessage::role, QStringLiteral("user"))
        .set(&ChatMessage::createdAt, at(created));
    ASSERT_TRUE(await(db.insert(m)).has_value());
}

QStringList ids(std::vector<ChatSession> const& chats)
{
    QStringList out;
    for (auto const& c : chats)
        out << c.id;
    return out;
}

} // namespace

TEST(ChatQueries, ListingsKeepUsersApartAndOrderNewestFirst)
{
    TempDatabase db;
    addChat(*db, QStringLiteral("a"), QStringLiteral("s1"), std::nullopt, 10);
    addChat(*db, QStringLiteral("b"), QStringLiteral("s1"), QStringLiteral("u1"), 20);
    addChat(*db, QStringLiteral("c"), QStringLiteral("s1"), std::nullopt, 30);
    addChat(*db, QStringLiteral("d"), QStringLiteral("s2"), std::nullopt, 40);
    addChat(*db, QStringLiteral("e"), QStringLiteral("s3"), std::nullopt, 50);

    EXPECT_EQ(ids(valueOf(await(db->chatSessionsFor(QStringLiteral("s1"), std::nullopt)))), (QStringList { "c", "a" }));
    EXPECT_EQ(
        ids(valueOf(await(db->chatSessionsFor(QStringLiteral("s1"), QStringLiteral("u1"))))), (QStringList { "b" }));
    EXPECT_EQ(ids(valueOf(await(db->allChatSessionsFor(std::nullopt)))), (QStringList { "e", "d", "c", "a" }));
    EXPECT_EQ(ids(valueOf(await(db->chatSessionsForScopes(
                  { QStringLiteral(" s1 "), QStringLiteral("s1"), QString(), QStringLiteral("s2") }, std::nullopt)))),
        (QStringList { "d", "c", "a" }));
    EXPECT_TRUE(valueOf(await(db->chatSessionsForScopes({ QStringLiteral("  "), QString() }, std::nullopt))).empty());
}

TEST(ChatQueries, EmptyChatsAreFoundAndDeletedExceptTheKeptOne)
{
    TempDatabase db;
    addChat(*db, QStringLiteral("full"), QStringLiteral("s"), std::nullopt, 1);
    addChat(*db, QStringLiteral("empty1"), QStringLiteral("s"), std::nullopt, 2);
    addChat(*db, QStringLiteral("empty2"), QStringLiteral("s"), std::nullopt, 3);
    addChat(*db, QStringLiteral("other"), QStringLiteral("s"), QStringLiteral("u"), 4);
    addMessage(*db, QStringLiteral("m"), QStringLiteral("full"), 1);

    auto empty = valueOf(await(db->emptyChatSessionIdsFor(QStringLiteral("s"), std::nullopt)));
    empty.sort();
    EXPECT_EQ(empty, (QStringList { "empty1", "empty2" }));
    EXPECT_TRUE(valueOf(await(db->chatSessionHasMessages(QStringLiteral("full")))));
    EXPECT_FALSE(valueOf(await(db->chatSessionHasMessages(QStringLiteral("empty1")))));

    EXPECT_EQ(
        valueOf(await(db->deleteEmptyChatSessions(QStringLiteral("empty1"), QStringLiteral("s"), std::nullopt))), 1);
    EXPECT_EQ(
        valueOf(await(db->deleteEmptyChatSessions(QStringLiteral("empty1"), QStringLiteral("s"), std::nullopt))), 0);
    EXPECT_EQ(ids(valueOf(await(db->allChatSessionsFor(std::nullopt)))), (QStringList { "empty1", "full" }));
    EXPECT_EQ(ids(valueOf(await(db->allChatSessionsFor(QStringLiteral("u"))))), (QStringList { "other" }));
}

TEST(ChatQueries, PruneBoundsChatsAndMessages)
{
    TempDatabase db;
    for (int i = 0; i < 31; ++i)
        addChat(*db, QStringLiteral("chat%1").arg(i), QStringLiteral("s"), std::nullopt, 100 + i);
    // chat30 is the newest; it gets 201 messages and a compaction whose boundary is the oldest.
    QString newest = QStringLiteral("chat30");
    ASSERT_TRUE(await(db->run([&](Connection& c) -> DbResult<void> {
        return c.transaction([&]() -> DbResult<void> {
            for (int i = 0; i < 201; ++i) {
                ChatMessagesCompanion m;
                m.set(&ChatMessage::id, QStringLiteral("m%1").arg(i))
                    .set(&ChatMessage::sessionId, newest)
                    .set(&ChatMessage::role, QStringLiteral("user"))
                    .set(&ChatMessage::createdAt, at(1000 + i));
                TRY(insertRow(c, m));
            }
            for (int i = 0; i < 200; ++i) {
                ChatMessagesCompanion m;
                m.set(&ChatMessage::id, QStringLiteral("k%1").arg(i))
                    .set(&ChatMessage::sessionId, QStringLiteral("chat29"))
                    .set(&ChatMessage::role, QStringLiteral("user"))
                    .set(&ChatMessage::createdAt, at(1000 + i));
                TRY(insertRow(c, m));
            }
            ChatSessionsCompanion compaction;
            compaction.set(&ChatSession::compactionSummary, QStringLiteral("sum"))
                .set(&ChatSession::compactionBoundaryMessageId, QStringLiteral("m0"))
                .set(&ChatSession::compactionSpendUsd, 0.25)
                .set(&ChatSession::compactionCostUsd, 0.1)
                .set(&ChatSession::compactionTurnCount, 3)
                .set(&ChatSession::revertMessageId, QStringLiteral("m5"));
            TRY(updateRows(c, compaction, QStringLiteral("id = ?"), { newest }));
            compaction.set(&ChatSession::compactionBoundaryMessageId, QStringLiteral("k0"));
            TRY(updateRows(c, compaction, QStringLiteral("id = ?"), { QStringLiteral("chat29") }));
            return {};
        });
    })).has_value());

    expectOk(await(db->pruneChat(QStringLiteral("s"), std::nullopt)));
    auto chats = valueOf(await(db->chatSessionsFor(QStringLiteral("s"), std::nullopt)));
    ASSERT_EQ(chats.size(), 30u);
    EXPECT_FALSE(ids(chats).contains(QStringLiteral("chat0")));
    auto messages = valueOf(await(db->chatMessagesFor(newest)));
    ASSERT_EQ(messages.size(), 200u);
    EXPECT_EQ(messages.front().id, QStringLiteral("m1"));
    EXPECT_EQ(valueOf(await(db->chatMessagesFor(QStringLiteral("chat29")))).size(), 200u);

    auto const& pruned = chats.front();
    EXPECT_EQ(pruned.id, newest);
    EXPECT_FALSE(pruned.compactionSummary.has_value());
    EXPECT_FALSE(pruned.compactionBoundaryMessageId.has_value());
    EXPECT_FALSE(pruned.compactionCostUsd.has_value());
    EXPECT_FALSE(pruned.compactionTurnCount.has_value());
    EXPECT_EQ(pruned.compactionSpendUsd, 0.25);
    EXPECT_EQ(pruned.revertMessageId, QStringLiteral("m5"));
    EXPECT_EQ(pruned.updatedAt.toSecsSinceEpoch(), 130);
    // The boundary of the chat that lost nothing stays.
    EXPECT_EQ(chats[1].compactionSummary, QStringLiteral("sum"));
}

TEST(ChatQueries, AttachmentsCascadeWithMessagesAndChats)
{
    TempDatabase db;
    addChat(*db, QStringLiteral("c"), QStringLiteral("s"), std::nullopt, 1);
    addChat(*db, QStringLiteral("c2"), QStringLiteral("s"), std::nullopt, 1);
    addMessage(*db, QStringLiteral("m"), QStringLiteral("c"), 1);
    for (auto [id, chat, message] :
        { std::tuple { "a1", "c", "m" }, std::tuple { "a2", "c", "" }, std::tuple { "a3", "c2", "" } }) {
        AgentAttachmentsCompanion a;
        a.set(&AgentAttachment::id, QString::fromLatin1(id))
            .set(&AgentAttachment::sessionId, QString::fromLatin1(chat))
            .set(&AgentAttachment::fileName, QStringLiteral("f"));
        if (*message)
            a.set(&AgentAttachment::messageId, QString::fromLatin1(message));
        ASSERT_TRUE(await(db->insert(a, InsertMode::OrIgnore)).has_value());
    }
    AgentAttachmentsCompanion duplicate;
    duplicate.set(&AgentAttachment::id, QStringLiteral("a1"))
        .set(&AgentAttachment::sessionId, QStringLiteral("c2"))
        .set(&AgentAttachment::fileName, QStringLiteral("other"));
    EXPECT_EQ(valueOf(await(db->insert(duplicate, InsertMode::OrIgnore))), 0);

    EXPECT_EQ(
        valueOf(await(db->attachmentsForSessions({ QStringLiteral("c"), QStringLiteral(" c2"), QStringLiteral("c") })))
            .size(),
        3u);
    EXPECT_TRUE(valueOf(await(db->attachmentsForSessions({}))).empty());
    ASSERT_TRUE(await(db->remove<ChatMessage>(QStringLiteral("id = ?"), { QStringLiteral("m") })).has_value());
    auto left = valueOf(await(db->attachmentsForSession(QStringLiteral("c"))));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, QStringLiteral("a2"));
    expectOk(await(db->deleteSessionsForScope(QStringLiteral("s"))));
    EXPECT_TRUE(valueOf(await(db->attachmentsForSessions({ QStringLiteral("c"), QStringLiteral("c2") }))).empty());
}

TEST(ChatQueries, MoveAndDeleteByWorkspace)
{
    TempDatabase db;
    db->setClock([] { return QDateTime::fromSecsSinceEpoch(5000); });
    ASSERT_TRUE(await(db->insert(WorkspacesCompanion::insert(
                          QStringLiteral("w"), QStringLiteral("local"), QStringLiteral("W"), QStringLiteral("/w"))))
                    .has_value());
    addChat(*db, QStringLiteral("c"), QStringLiteral("global"), std::nullopt, 1);
    addChat(*db, QStringLiteral("other"), QStringLiteral("global"), QStringLiteral("u"), 1);
    EXPECT_EQ(
        valueOf(await(db->moveSessionToWorkspace(QStringLiteral("c"), QStringLiteral("w"), QStringLiteral("ws:w")))),
        1);
    EXPECT_EQ(
        valueOf(await(db->moveSessionToWorkspace(QStringLiteral("missing"), std::nullopt, QStringLiteral("x")))), 0);
    auto moved = valueOf(await(db->chatSessionsFor(QStringLiteral("ws:w"), std::nullopt)));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].workspaceId, QStringLiteral("w"));
    EXPECT_EQ(moved[0].updatedAt.toSecsSinceEpoch(), 5000);
    expectOk(await(db->deleteSessionsForWorkspace(QStringLiteral("w"))));
    EXPECT_EQ(ids(valueOf(await(db->allChatSessionsFor(QStringLiteral("u"))))), (QStringList { "other" }));
    EXPECT_TRUE(valueOf(await(db->allChatSessionsFor(std::nullopt))).empty());
}
