#include "app/shared/records/realtime.h"
#include "app/shared/records/tests/records_fixtures.h"
#include "tests/support/test_server.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

using namespace tessarin::records;
using namespace tessarin::records::testing;
using namespace tessarin::test_support;
using tessarin::values::Json;

namespace {

TEST(Realtime, ReconnectsAndPostsTheTopicsAgain)
{
    TestServer server;
    std::atomic<int> connections = 0;
    server.route("GET", "/api/realtime", [&](RecordedRequest const&) {
        int n = ++connections;
        std::string id = "c" + std::to_string(n);
        // Each stream says hello, delivers one event and ends, as a dropped connection does.
        return Response::sse(
            { "event: PB_CONNECT\ndata: {\"clientId\":\"" + id + "\"}\n\n",
                "event: notes/*\ndata: {\"action\":\"create\",\"record\":{\"id\":\"" + id + "\"}}\n\n" })
            .delay_pieces(std::chrono::milliseconds(100));
    });
    server.route("POST", "/api/realtime", Response::fixed(204));
    server.start();

    auto store = std::make_shared<AuthStore>(std::make_shared<MemoryStorage>());
    store->save(tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 600), Json::object());
    RecordsClient client(QUrl(QString::fromStdString(server.origin())), store);
    Realtime realtime(client);
    realtime.setReconnectDelay(std::chrono::milliseconds(50));

    std::vector<std::string> seen;
    auto id = run(realtime.subscribe(
        QStringLiteral("notes/*"), [&](Json const& data) { seen.push_back(data["record"]["id"].get<std::string>()); }));
    ASSERT_TRUE(id.value);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 5000));
    EXPECT_EQ(seen[0], "c1");
    EXPECT_EQ(seen[1], "c2");

    std::vector<Json> posts;
    for (auto const& request : server.requests()) {
        if (request.method == "POST") {
            posts.push_back(Json::parse(request.body));
            EXPECT_TRUE(request.has_header("Authorization"));
        }
    }
    ASSERT_GE(posts.size(), 2u);
    EXPECT_EQ(posts[0], Json::parse(R"({"clientId":"c1","subscriptions":["notes/*"]})"));
    EXPECT_EQ(posts[1], Json::parse(R"({"clientId":"c2","subscriptions":["notes/*"]})"));

    // The last unsubscription closes the stream for good.
    run(realtime.unsubscribe(*id.value));
    int after = connections.load();
    QTest::qWait(300);
    EXPECT_LE(connections.load(), after + 1);
    EXPECT_FALSE(realtime.isConnected());
}

// A subscription stands once the backend holds its topic: an event the backend sends for it
// right after subscribe() completes reaches the listener (the OAuth2 sign-in relies on it).
TEST(Realtime, SubscribeCompletesOnceTheBackendHoldsTheTopic)
{
    TestServer server;
    Gate hold;
    server.route(
        "GET", "/api/realtime", Response::sse({ "event: PB_CONNECT\ndata: {\"clientId\":\"c1\"}\n\n" }).stall(hold, 1));
    server.route("POST", "/api/realtime", Response::fixed(204).delay_headers(std::chrono::milliseconds(300)));
    server.start();

    auto store = std::make_shared<AuthStore>(std::make_shared<MemoryStorage>());
    RecordsClient client(QUrl(QString::fromStdString(server.origin())), store);
    Realtime realtime(client);
    auto id = run(realtime.subscribe(QStringLiteral("@oauth2"), [](Json const&) {}));
    ASSERT_TRUE(id.value);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(Json::parse(requests[1].body)["subscriptions"], Json::array({ "@oauth2" }));
    hold.open();
}

} // namespace
