#include "app/shared/records/oauth2.h"
#include "app/shared/records/records_error.h"
#include "app/shared/records/tests/records_fixtures.h"
#include "tests/support/test_server.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace tessarin::records;
using namespace tessarin::records::testing;
using namespace tessarin::test_support;
using tessarin::values::Json;

namespace {

struct OAuth2Fixture : ::testing::Test {
    void SetUp() override
    {
        server.route("GET", "/api/collections/users/auth-methods",
            Response::json(200,
                R"({"oauth2":{"providers":[{"name":"google","state":"s0","codeVerifier":"v1",)"
                R"("authURL":"https://accounts.example/auth?client_id=x&state=s0&redirect_uri="}]}})"));
        server.route("POST", "/api/realtime", Response::fixed(204));
        server.route("POST", "/api/collections/users/auth-with-oauth2",
            Response::json(200, R"({"token":"t-oauth","record":{"id":"u9"}})"));
    }

    void streamSays(std::string const& message)
    {
        server.route("GET", "/api/realtime",
            Response::sse(
                { "event: PB_CONNECT\ndata: {\"clientId\":\"c1\"}\n\n", "event: @oauth2\ndata: " + message + "\n\n" })
                .stall(page, 1));
        server.start();
    }

    TestServer server;
    Gate page;
};

TEST_F(OAuth2Fixture, TheCodeRelayedOverRealtimeBecomesTheSession)
{
    streamSays(R"({"state":"c1","code":"abc"})");
    auto store = std::make_shared<AuthStore>(std::make_shared<MemoryStorage>());
    RecordsClient client(QUrl(QString::fromStdString(server.origin())), store);
    Realtime realtime(client);
    QUrl opened;
    auto result = run(authWithOAuth2(client, realtime, { QStringLiteral("google"), [&](QUrl const& url) {
                                                            opened = url;
                                                            page.open();
                                                        } }));
    ASSERT_TRUE(result.value);
    EXPECT_EQ(store->token(), QStringLiteral("t-oauth"));
    QUrlQuery query(opened);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("c1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
        QString::fromStdString(server.origin()) + QStringLiteral("/api/oauth2-redirect"));
    Json sent;
    for (auto const& request : server.requests())
        if (request.path == "/api/collections/users/auth-with-oauth2")
            sent = Json::parse(request.body);
    EXPECT_EQ(sent["code"], "abc");
    EXPECT_EQ(sent["codeVerifier"], "v1");
    EXPECT_EQ(sent["provider"], "google");
}

TEST_F(OAuth2Fixture, AnAnswerForAnotherConnectionIsRefused)
{
    streamSays(R"({"state":"someone-else","code":"abc"})");
    auto store = std::make_shared<AuthStore>(std::make_shared<MemoryStorage>());
    RecordsClient client(QUrl(QString::fromStdString(server.origin())), store);
    Realtime realtime(client);
    auto result
        = run(authWithOAuth2(client, realtime, { QStringLiteral("google"), [&](QUrl const&) { page.open(); } }));
    EXPECT_TRUE(result.errorAs<RecordsError>());
    EXPECT_TRUE(store->token().isEmpty());
}

} // namespace
