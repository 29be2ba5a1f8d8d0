#include "chat_store_fixture.h"

using namespace tessarin;
using namespace tessarin::agent::data;
using namespace tessarin::agent::data::testing;

namespace {

class ActiveChats : public ChatStore {
protected:
    ActiveChatSession& active(QString const& scope = QStringLiteral("global"))
    {
        return container.notifier(activeChatSessionProvider(scope));
    }
    std::optional<QString> activeId(QString const& scope = QStringLiteral("global"))
    {
        return container.read(activeChatSessionProvider(scope));
    }
    std::optional<QString> remembered(QString const& scope = QStringLiteral("global"))
    {
        return preferences->getString(activeChatPreferenceKey(scope));
    }
    void settle() { QCoreApplication::processEvents(); }
};

TEST_F(ActiveChats, AForgottenChatIsDroppedAndReplaced)
{
    waitForTask(preferences->setString("chat_active_global", "chat_gone"));
    EXPECT_EQ(activeId(), "chat_gone");
    EXPECT_FALSE(waitForTask(active().adoptActive()));
    EXPECT_FALSE(remembered());
    auto const id = waitForTask(active().ensureActive());
    EXPECT_EQ(activeId(), id);
    EXPECT_EQ(remembered(), id);
    EXPECT_EQ(waitForTask(active().ensureActive()), id);
}

TEST_F(ActiveChats, NewChatReusesAnEmptyActiveChat)
{
    auto const first = waitForTask(active().createNew());
    EXPECT_EQ(waitForTask(active().createNew(QStringLiteral("pb1"))), first);
    EXPECT_EQ(session(first).playbookId, "pb1");
    EXPECT_EQ(waitForTask(active().createNew(QStringLiteral("  "))), first);
    EXPECT_EQ(session(first).playbookId, "pb1");

    // Once it has a message, the empty chats of the scope go and a new one is made.
    auto const stray = waitForTask(repo().createSession("global", user));
    waitForTask(repo().appendUserMessage("m", {}, first, "hi"));
    auto const second = waitForTask(active().createNew());
    EXPECT_NE(second, first);
    EXPECT_FALSE(waitForTask(repo().sessionById(stray.id)));
    EXPECT_TRUE(waitForTask(repo().sessionById(first)));
    EXPECT_EQ(remembered(), second);
}

TEST_F(ActiveChats, PruningSparesTheActiveChatAndOtherScopes)
{
    addWorkspace("w");
    auto const mine = waitForTask(active().ensureActive());
    auto const other = waitForTask(active("workspace:w").ensureActive());
    auto const empty = waitForTask(repo().createSession("global", user));
    EXPECT_EQ(waitForTask(active().pruneEmptySessions()), 1);
    EXPECT_TRUE(waitForTask(repo().sessionById(mine)));
    EXPECT_FALSE(waitForTask(repo().sessionById(empty.id)));
    EXPECT_TRUE(waitForTask(repo().sessionById(other)));
    EXPECT_EQ(remembered("workspace:w"), other);
    EXPECT_EQ(remembered(), mine);
}

TEST_F(ActiveChats, AChatMadeSignedOutIsAdoptedAtSignIn)
{
    auto const anonymous = waitForTask(repo().createSession("global", std::nullopt));
    waitForTask(active().setActive(anonymous.id));
    EXPECT_EQ(waitForTask(active().adoptActive()), anonymous.id);
    EXPECT_EQ(session(anonymous.id).userId, "u1");
    waitForTask(active().setActive(std::nullopt));
    EXPECT_FALSE(remembered());
    EXPECT_FALSE(activeId());
}

} // namespace
