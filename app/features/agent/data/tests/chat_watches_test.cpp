#include "chat_store_fixture.h"

#include <QThread>

using namespace tessarin;
using namespace tessarin::agent::data;
using namespace tessarin::agent::data::testing;

namespace {

template <class P, class Ready> bool settleUntil(state::ProviderContainer& container, P const& provider, Ready ready)
{
    for (int i = 0; i < 2000; ++i) {
        auto const value = container.read(provider);
        if (value.hasValue() && ready(value.requireValue()))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return false;
}

TEST_F(ChatStore, WatchedListsShowOnlyChatsWithMessages)
{
    auto chat = waitForTask(repo().createSession("global", user));
    auto subscription
        = container.listen(nonEmptyChatSessionsProvider(QStringLiteral("global")), [](auto const*, auto const&) {});
    auto all = container.listen(allNonEmptyChatSessionsProvider, [](auto const*, auto const&) {});
    auto one = container.listen(chatSessionByIdProvider(chat.id), [](auto const*, auto const&) {});
    EXPECT_TRUE(waitForTask(container.readFuture(nonEmptyChatSessionsProvider(QStringLiteral("global")))).empty());

    waitForTask(repo().appendUserMessage("m", {}, chat.id, "hi"));
    EXPECT_TRUE(settleUntil(container, nonEmptyChatSessionsProvider(QStringLiteral("global")),
        [](auto const& rows) { return rows.size() == 1; }));
    EXPECT_TRUE(
        settleUntil(container, allNonEmptyChatSessionsProvider, [](auto const& rows) { return rows.size() == 1; }));

    waitForTask(repo().renameSession(chat.id, "Renamed"));
    EXPECT_TRUE(settleUntil(
        container, chatSessionByIdProvider(chat.id), [](auto const& row) { return row && row->title == u"Renamed"; }));
}

} // namespace
