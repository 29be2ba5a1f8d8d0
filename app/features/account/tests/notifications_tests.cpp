// The notifications service against the fake backend: reading records, paging, realtime
// events, the optimistic actions and what a refused write leaves behind, and the unread count.

#include "app/features/account/notifications_list.h"
#include "app/features/account/tests/account_fixture.h"

#include <QTest>

using namespace tessarin;
using namespace tessarin::account;
using namespace tessarin::account::testing;

namespace {

TEST(UserNotificationTest, ReadsRecordsAsTheBackendWritesThem)
{
    auto full = UserNotification::fromRecord(Json::parse(R"({"id":"n1","user":"u1","title":"T","body":"B",
        "type":"system","is_read":true,"data":{"route":"/x"},"read_at":"2024-03-05 07:08:09.123Z",
        "created":"2024-03-04 10:00:00.000Z","updated":"2024-03-04T11:00:00Z"})"));
    EXPECT_TRUE(full.isRead);
    EXPECT_EQ(full.type, u"system"_qs);
    EXPECT_EQ(values::stringOf((*full.data)["route"]), u"/x"_qs);
    ASSERT_TRUE(full.readAt);
    // Kept in UTC as written, not turned into local time.
    EXPECT_TRUE(full.createdAt.isUtc());
    EXPECT_EQ(full.createdAt.hour(), 10);

    auto before = values::DateTime::now();
    auto bare
        = UserNotification::fromRecord(Json::parse(R"({"id":"n2","type":"","created":"yesterday","read_at":""})"));
    EXPECT_EQ(bare.title, QString());
    EXPECT_EQ(bare.body, QString());
    EXPECT_EQ(bare.user, QString());
    EXPECT_FALSE(bare.isRead);
    EXPECT_EQ(bare.type, QString());
    EXPECT_FALSE(bare.readAt);
    EXPECT_FALSE(bare.createdAt.isBefore(before));
    EXPECT_FALSE(bare.updatedAt.isBefore(before));

    for (char const* wrong : { R"({"title":3})", R"({"is_read":"yes"})", R"({"data":[1]})", R"({"user":{}})" })
        EXPECT_THROW(UserNotification::fromRecord(Json::parse(wrong)), errors::AppException) << wrong;
}

class NotificationsTest : public AccountTest {
protected:
    // 45 notifications of u1 (the newest 5 read) and 2 of u2.
    Json seed() const override
    {
        Json seed = AccountTest::seed();
        Json list = Json::array();
        for (int i = 1; i <= 45; ++i) {
            char created[32];
            std::snprintf(created, sizeof created, "2024-01-01 10:%02d:00.000Z", i);
            list.push_back({ { "id", "n" + std::to_string(i) }, { "user", "u1" }, { "title", "T" + std::to_string(i) },
                { "body", "" }, { "is_read", i > 40 }, { "created", created }, { "updated", created } });
        }
        list.push_back(
            { { "id", "o1" }, { "user", "u2" }, { "title", "theirs" }, { "created", "2024-02-01 00:00:00.000Z" } });
        list.push_back(
            { { "id", "o2" }, { "user", "u2" }, { "title", "theirs" }, { "created", "2024-02-01 00:00:00.000Z" } });
        seed["collections"]["notifications"] = list;
        return seed;
    }

    void SetUp() override
    {
        AccountTest::SetUp();
        signIn();
        watching = container->listen(notificationsListProvider, [](auto const*, auto const&) {});
        countWatch = container->listen(unreadNotificationsCountProvider, [](auto const*, auto const&) {});
    }
    void TearDown() override
    {
        watching = {};
        countWatch = {};
        AccountTest::TearDown();
    }

    NotificationsList& list() { return container->notifier(notificationsListProvider); }
    NotificationsResponse current()
    {
        auto outcome = run(container->readFuture(notificationsListProvider));
        EXPECT_FALSE(outcome.error) << errors::errorText(outcome.error).toStdString();
        return outcome.value.value_or(NotificationsResponse {});
    }
    state::AsyncValue<NotificationsResponse> value() { return container->read(notificationsListProvider); }
    int unread() { return run(container->readFuture(unreadNotificationsCountProvider)).value.value_or(-1); }

    size_t pageReads() const
    {
        size_t count = 0;
        for (auto const& r : server.requests())
            count += r.method == "GET" && r.path == "/api/collections/notifications/records"
                && r.query.find("perPage=20") != std::string::npos;
        return count;
    }
    size_t writes(char const* method) const
    {
        size_t count = 0;
        for (auto const& r : server.requests())
            count += r.method == method && r.path.starts_with("/api/collections/notifications/records/");
        return count;
    }
    bool subscribed()
    {
        for (auto const& c : control("GET", "/_fake/realtime"))
            for (auto const& topic : c["subscriptions"])
                if (topic == "notifications/*")
                    return true;
        return false;
    }
    // A record written by its owner, as another part of the App (or another device) would.
    void createAs(char const* email, char const* password, std::string const& user)
    {
        auto store = std::make_shared<records::AuthStore>(std::make_shared<records::testing::MemoryStorage>());
        records::RecordsClient other(QUrl(QString::fromStdString(server.origin())), store);
        ASSERT_TRUE(run(other.authWithPassword(QString::fromLatin1(email), QString::fromLatin1(password))).value);
        Json record { { "user", user }, { "title", "fresh" }, { "is_read", false } };
        ASSERT_TRUE(run(other.create(u"notifications"_qs, record)).value);
    }

    state::ProviderSubscription watching;
    state::ProviderSubscription countWatch;
};

TEST_F(NotificationsTest, PagesOfTwentyNewestFirst)
{
    auto first = current();
    ASSERT_EQ(first.items.size(), 20u);
    EXPECT_EQ(first.items[0].id, u"n45"_qs);
    EXPECT_EQ(first.pagination.totalPages, 3);
    EXPECT_EQ(first.pagination.currentPage, 1);
    EXPECT_EQ(first.pagination.pageSize, 20);
    EXPECT_EQ(unread(), 40);

    // Two quick calls make one fetch.
    size_t before = pageReads();
    auto a = list().loadNextPage();
    auto b = list().loadNextPage();
    run(std::move(a));
    run(std::move(b));
    EXPECT_EQ(pageReads(), before + 1);
    run(list().loadNextPage());
    auto settled = value();
    auto const* all = settled.valueOrNull();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->items.size(), 45u);
    EXPECT_EQ(all->items.back().id, u"n1"_qs);
    EXPECT_EQ(all->pagination.currentPage, 3);
    size_t afterLast = pageReads();
    run(list().loadNextPage());
    EXPECT_EQ(pageReads(), afterLast);
}

TEST_F(NotificationsTest, RealtimeEventsOfTheUserReloadTheFirstPage)
{
    current();
    ASSERT_TRUE(QTest::qWaitFor([&] { return subscribed(); }, 5000));
    run(list().loadNextPage());
    ASSERT_EQ(value().valueOrNull()->items.size(), 40u);

    size_t before = pageReads();
    createAs("d@e.f", "second-password", "u2");
    QTest::qWait(300);
    EXPECT_EQ(pageReads(), before);
    EXPECT_EQ(value().valueOrNull()->items.size(), 40u);

    createAs("a@b.c", "first-password", "u1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return value().valueOrNull()->items.size() == 20u; }, 5000));
    EXPECT_EQ(value().valueOrNull()->items[0].title, u"fresh"_qs);
    EXPECT_EQ(value().valueOrNull()->pagination.totalPages, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unread() == 41; }, 2000));
}

TEST_F(NotificationsTest, ARebuildEndsWithOneSubscription)
{
    current();
    ASSERT_TRUE(QTest::qWaitFor([&] { return subscribed(); }, 5000));
    // Two rebuilds back to back: the first one's unsubscription is still on its way.
    auto first = list().refresh();
    auto second = list().refresh();
    run(std::move(first));
    run(std::move(second));
    QTest::qWait(300);
    ASSERT_TRUE(subscribed());

    size_t before = pageReads();
    createAs("a@b.c", "first-password", "u1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageReads() > before; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(pageReads(), before + 1);
}

TEST_F(NotificationsTest, MarkingReadChangesTheListAtOnceAndTheBackendAfter)
{
    current();
    ASSERT_FALSE(value().valueOrNull()->items[5].isRead);
    run(list().markAsRead(u"n40"_qs));
    EXPECT_TRUE(value().valueOrNull()->items[5].isRead);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unread() == 39; }, 2000));
    Json stored = control("GET", "/_fake/records/notifications");
    for (auto const& record : stored) {
        if (record["id"] == "n40") {
            EXPECT_EQ(record["is_read"], true);
            EXPECT_TRUE(record["read_at"].get<std::string>().ends_with("Z"));
        }
    }
}

TEST_F(NotificationsTest, MarkingAllTouchesOnlyTheLoadedUnreadOnes)
{
    current();
    size_t before = writes("PATCH");
    run(list().markAllAsRead());
    // Page 1 holds n45..n26; n45..n41 were read already.
    EXPECT_EQ(writes("PATCH"), before + 15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unread() == 25; }, 2000));
    auto settled = value();
    for (auto const& item : settled.valueOrNull()->items)
        EXPECT_TRUE(item.isRead);

    before = writes("PATCH");
    run(list().markAllAsRead());
    EXPECT_EQ(writes("PATCH"), before);
}

TEST_F(NotificationsTest, DeletingRemovesTheRecord)
{
    current();
    ASSERT_FALSE(run(list().deleteNotification(u"n45"_qs)).error);
    auto items = value().valueOrNull()->items;
    EXPECT_EQ(items[0].id, u"n44"_qs);
    EXPECT_EQ(items.size(), 20u);
    EXPECT_EQ(writes("DELETE"), 1u);
}

TEST_F(NotificationsTest, ARefusedDeleteBringsTheItemBack)
{
    current();
    auto routes = fake_backend::scriptedRoutesFrom(Json::parse(
        R"([{"method":"DELETE","path":"/api/collections/notifications/records/n45","status":403,"body":{"message":"no"}}])"));
    ASSERT_TRUE(routes);
    backend->setRoutes(*routes);
    auto outcome = run(list().deleteNotification(u"n45"_qs));
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(value().valueOrNull()->items[0].id, u"n45"_qs);
}

TEST_F(NotificationsTest, SignedOutLoadsFailAndTheCountIsZero)
{
    current();
    ASSERT_FALSE(run(userAuth().logOut()).error);
    container->invalidate(notificationsListProvider);
    auto outcome = run(container->readFuture(notificationsListProvider));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(errors::errorText(outcome.error), u"Bad state: Not authenticated"_qs);
    container->invalidate(unreadNotificationsCountProvider);
    EXPECT_EQ(unread(), 0);
}

} // namespace
