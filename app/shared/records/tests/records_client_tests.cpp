#include "app/shared/records/records_client.h"
#include "app/shared/records/records_error.h"
#include "app/shared/records/session_retry.h"
#include "app/shared/records/tests/records_fixtures.h"
#include "tests/support/test_server.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tessarin::records;
using namespace tessarin::records::testing;
using namespace tessarin::test_support;
using tessarin::values::Json;

namespace {

std::string authAnswer(QString const& token, std::string const& id = "u1")
{
    return R"({"token":")" + token.toStdString() + R"(","record":{"id":")" + id
        + R"(","collectionId":"_pb_users","collectionName":"users","email":"a@b.c"}})";
}

class RecordsClientTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }

    std::unique_ptr<RecordsClient> makeClient(ClientTimeouts timeouts = {})
    {
        store = std::make_shared<AuthStore>(storage);
        return std::make_unique<RecordsClient>(QUrl(QString::fromStdString(server.origin())), store, timeouts);
    }

    TestServer server;
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::shared_ptr<AuthStore> store;
};

TEST_F(RecordsClientTest, SignInSavesTheSessionAndLaterRequestsCarryTheBareToken)
{
    QString token = tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 600);
    server.route("POST", "/api/collections/users/auth-with-password", Response::json(200, authAnswer(token)));
    server.route("GET", "/api/collections/notes/records/n1", Response::json(200, R"({"id":"n1"})"));
    auto client = makeClient();

    auto signedIn = run(client->authWithPassword(u"a@b.c"_qs, u"secret pass"_qs));
    ASSERT_TRUE(signedIn.value);
    EXPECT_EQ(store->token(), token);
    EXPECT_EQ((*store->record())["id"], "u1");
    run(store->flush());
    EXPECT_EQ(storage->value, storedSession(token, *store->record()));

    auto one = run(client->getOne(u"notes"_qs, u"n1"_qs));
    ASSERT_TRUE(one.value);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(Json::parse(requests[0].body), Json({ { "identity", "a@b.c" }, { "password", "secret pass" } }));
    EXPECT_FALSE(requests[0].has_header("Authorization"));
    EXPECT_EQ(requests[0].header("Accept-Language"), "en-US");
    EXPECT_EQ(requests[1].header("Authorization"), token.toStdString());
}

TEST_F(RecordsClientTest, AFailedAnswerCarriesStatusBodyAndAnAddressWithoutCredentials)
{
    server.route("POST", "/api/collections/users/auth-with-password",
        Response::json(400, R"({"code":400,"message":"Failed to authenticate.","data":{}})"));
    server.route("GET", "/api/collections/notes/records", Response::fixed(500, "<html>oops</html>"));
    auto client = makeClient();

    auto refused = run(client->authWithPassword(u"a@b.c"_qs, u"hunter2"_qs));
    auto const* error = refused.errorAs<RecordsError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 400);
    EXPECT_EQ(error->response()["message"], "Failed to authenticate.");
    EXPECT_FALSE(error->displayText().contains(u"hunter2"_qs));
    EXPECT_TRUE(store->token().isEmpty());

    ListOptions options;
    options.filter = u"secret = \"x\""_qs;
    options.params = { { u"token"_qs, u"abc"_qs } };
    auto failed = run(client->getList(u"notes"_qs, options));
    error = failed.errorAs<RecordsError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 500);
    EXPECT_TRUE(error->response().is_object() && error->response().empty());
    EXPECT_FALSE(error->url().contains(u"abc"_qs));
    EXPECT_FALSE(error->url().contains(u"?"_qs));
}

TEST_F(RecordsClientTest, ListsSendTheirParametersFullyEncoded)
{
    server.route("GET", "/api/collections/notes/records",
        Response::json(200, R"({"page":2,"perPage":50,"totalItems":51,"totalPages":2,"items":[{"id":"a"}]})"));
    auto client = makeClient();
    ListOptions options;
    options.page = 2;
    options.perPage = 50;
    options.filter = u"title ~ \"a&b=c+d\""_qs;
    options.sort = u"-created"_qs;
    options.skipTotal = true;
    auto list = run(client->getList(u"notes"_qs, options));
    ASSERT_TRUE(list.value);
    EXPECT_EQ(list.value->page, 2);
    EXPECT_EQ(list.value->totalItems, 51);
    ASSERT_EQ(list.value->items.size(), 1u);
    auto request = server.requests().at(0);
    QUrlQuery query(QString::fromStdString(request.query));
    EXPECT_EQ(query.queryItemValue(u"filter"_qs, QUrl::FullyDecoded), u"title ~ \"a&b=c+d\""_qs);
    EXPECT_EQ(query.queryItemValue(u"skipTotal"_qs), u"1"_qs);
    EXPECT_EQ(query.queryItemValue(u"sort"_qs), u"-created"_qs);
}

TEST_F(RecordsClientTest, CreatesUpdatesAndDeletesRecords)
{
    server.route("POST", "/api/collections/notes/records", Response::json(200, R"({"id":"n1","title":"A"})"));
    server.route("PATCH", "/api/collections/notes/records/n1", Response::json(200, R"({"id":"n1","title":"B"})"));
    server.route("DELETE", "/api/collections/notes/records/n1", Response::fixed(204));
    auto client = makeClient();
    auto created = run(client->create(u"notes"_qs, Json { { "title", "A" } }));
    ASSERT_TRUE(created.value);
    EXPECT_EQ((*created.value)["id"], "n1");
    auto updated = run(client->update(u"notes"_qs, u"n1"_qs, Json { { "title", "B" } }));
    ASSERT_TRUE(updated.value);
    EXPECT_EQ((*updated.value)["title"], "B");
    EXPECT_TRUE(run(client->remove(u"notes"_qs, u"n1"_qs)).value);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].method, "PATCH");
    EXPECT_EQ(Json::parse(requests[1].body), Json({ { "title", "B" } }));
}

TEST_F(RecordsClientTest, TheTokenNeverCrossesToAnotherOrigin)
{
    TestServer other;
    other.route("GET", "/landing", Response::json(200, R"({"ok":true})"));
    other.start();
    server.route("GET", "/api/away", Response::redirect(302, other.url("/landing")));
    auto client = makeClient();
    store->save(tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 600), Json::object());

    auto answer = run(client->send("GET", u"/api/away"_qs));
    ASSERT_TRUE(answer.value);
    EXPECT_TRUE(server.requests().at(0).has_header("Authorization"));
    EXPECT_FALSE(other.requests().at(0).has_header("Authorization"));

    // A full address on another origin gets no token either.
    run(client->send("GET", QString::fromStdString(other.url("/landing"))));
    EXPECT_FALSE(other.requests().at(1).has_header("Authorization"));
}

TEST_F(RecordsClientTest, AServerThatNeverAnswersRunsIntoTheTimeLimit)
{
    Gate never;
    server.route("GET", "/api/slow", Response::sse({}).stall(never));
    auto client = makeClient({ .connect = std::chrono::milliseconds(2000), .idle = std::chrono::milliseconds(300) });
    auto answer = run(client->send("GET", u"/api/slow"_qs));
    EXPECT_TRUE(answer.errorAs<tessarin::errors::TimeoutError>());
    never.open();
}

TEST_F(RecordsClientTest, AnUnreachableServerFailsWithStatusZero)
{
    auto client = std::make_unique<RecordsClient>(
        QUrl(u"http://127.0.0.1:1"_qs), std::make_shared<AuthStore>(storage), ClientTimeouts {});
    auto answer = run(client->send("GET", u"/api/x"_qs));
    auto const* error = answer.errorAs<RecordsError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 0);
}

// withSessionRetry: a session refusal earns one refresh and one repeat.
struct RetryCase {
    char const* name;
    std::vector<int> callStatuses; // what the call answers, one per run
    int refreshStatus; // 0: the refresh is not expected
    int expectedRuns;
    int expectedStatus; // 0: the call succeeds
    bool sessionCleared;
};

class SessionRetryTest : public RecordsClientTest, public ::testing::WithParamInterface<RetryCase> { };

TEST_P(SessionRetryTest, RetriesOnceAfterARefresh)
{
    auto const& c = GetParam();
    std::atomic<int> runs = 0;
    server.route("GET", "/api/collections/notes/records/n1", [&](RecordedRequest const&) {
        int status = c.callStatuses.at(std::min<size_t>(runs++, c.callStatuses.size() - 1));
        return status == 200 ? Response::json(200, R"({"id":"n1"})") : Response::json(status, R"({"message":"no"})");
    });
    QString fresh = tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 900);
    server.route("POST", "/api/collections/users/auth-refresh",
        c.refreshStatus == 200 ? Response::json(200, authAnswer(fresh)) : Response::json(c.refreshStatus, "{}"));
    auto client = makeClient();
    QString old = tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 60);
    store->save(old, Json { { "id", "u1" } });

    auto result = run(withSessionRetry<Json>(
        *client, [&]() { return client->getOne(QStringLiteral("notes"), QStringLiteral("n1")); }));
    EXPECT_EQ(runs.load(), c.expectedRuns);
    if (c.expectedStatus == 0) {
        EXPECT_TRUE(result.value);
    } else {
        auto const* error = result.errorAs<RecordsError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->statusCode(), c.expectedStatus);
    }
    int refreshes = 0;
    for (auto const& request : server.requests())
        refreshes += request.path == "/api/collections/users/auth-refresh";
    EXPECT_EQ(refreshes, c.refreshStatus == 0 ? 0 : 1);
    EXPECT_EQ(store->token().isEmpty(), c.sessionCleared);
    if (!c.sessionCleared && c.refreshStatus == 200) {
        EXPECT_EQ(store->token(), fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionRetryTest,
    ::testing::Values(RetryCase { "succeeds_first_time", { 200 }, 0, 1, 0, false },
        RetryCase { "refused_403_then_refreshed", { 403, 200 }, 200, 2, 0, false },
        RetryCase { "not_found_no_refresh", { 404 }, 0, 1, 404, false },
        RetryCase { "refused_twice_reaches_caller", { 401, 401 }, 200, 2, 401, false },
        RetryCase { "refresh_refused_ends_session", { 401 }, 401, 1, 401, true },
        RetryCase { "refresh_fails_otherwise_keeps_session", { 401 }, 500, 1, 500, false }),
    [](auto const& info) { return std::string(info.param.name); });

} // namespace
