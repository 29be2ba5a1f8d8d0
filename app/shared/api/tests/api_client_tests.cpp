#include "app/platform/errors/errors.h"
#include "app/shared/api/api_client.h"
#include "tests/support/test_server.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include <exception>

using namespace tessarin;
using namespace tessarin::api;
using namespace tessarin::test_support;

namespace {

struct Result {
    std::optional<ApiResponse> response;
    std::exception_ptr error;
};

Result run(QCoro::Task<ApiResponse> task)
{
    auto wrapped = [](QCoro::Task<ApiResponse> inner) -> QCoro::Task<Result> {
        Result result;
        try {
            result.response = co_await std::move(inner);
        } catch (...) {
            result.error = std::current_exception();
        }
        co_return result;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

template <typename E> std::optional<E> errorAs(Result const& result)
{
    try {
        if (result.error)
            std::rethrow_exception(result.error);
    } catch (E const& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

class ApiClientTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }

    std::unique_ptr<ApiClient> makeClient(CachePolicy policy = CachePolicy::ForceCache)
    {
        ApiClientOptions options;
        options.baseUrl = QUrl(QString::fromStdString(server.origin()));
        options.limits = { std::chrono::seconds(10), std::chrono::milliseconds(400) };
        options.policy = policy;
        options.token = [this] { return token; };
        options.clock = [this] { return now; };
        return std::make_unique<ApiClient>(std::move(options));
    }

    TestServer server;
    QString token;
    QDateTime now = QDateTime::fromSecsSinceEpoch(2'000'000, Qt::UTC);
};

TEST_F(ApiClientTest, ARepeatedGetIsAnsweredFromMemoryFor48Hours)
{
    server.route("GET", "/search", Response::json(200, R"({"hits":[1]})"));
    auto client = makeClient();
    QUrlQuery query(QStringLiteral("q=uu%2011"));
    auto first = run(client->get(QStringLiteral("/search"), query));
    ASSERT_TRUE(first.response);
    EXPECT_FALSE(first.response->fromCache);
    EXPECT_EQ(first.response->json()["hits"][0], 1);

    token = QStringLiteral("signed-in-now"); // a sign-in does not change the key
    now = now.addSecs(172'800);
    auto second = run(client->get(QStringLiteral("/search"), query));
    ASSERT_TRUE(second.response);
    EXPECT_TRUE(second.response->fromCache);
    EXPECT_EQ(server.request_count(), 1u);

    now = now.addSecs(1);
    auto third = run(client->get(QStringLiteral("/search"), query));
    ASSERT_TRUE(third.response);
    EXPECT_FALSE(third.response->fromCache);
    EXPECT_EQ(server.request_count(), 2u);
}

TEST_F(ApiClientTest, TheBearerTokenGoesOnlyToTheApiAndReplacesTheCallersValue)
{
    server.route("GET", "/a", Response::json(200, "{}"));
    TestServer other;
    other.route("GET", "/b", Response::json(200, "{}"));
    other.start();
    auto client = makeClient();

    run(client->get(QStringLiteral("/a")));
    EXPECT_FALSE(server.requests().at(0).has_header("Authorization"));

    token = QStringLiteral("tok");
    run(client->send("POST", QStringLiteral("/a2"), {}, "{}", { { "Authorization", "Basic xyz" } }));
    EXPECT_EQ(server.requests().at(1).header("Authorization"), "Bearer tok");
    EXPECT_EQ(server.requests().at(1).header("Content-Type"), "application/json");

    run(client->get(QString::fromStdString(other.url("/b"))));
    EXPECT_FALSE(other.requests().at(0).has_header("Authorization"));
}

TEST_F(ApiClientTest, FailuresLargeAnswersAndPostsAreNeverServedFromMemory)
{
    server.route("GET", "/missing", Response::json(404, R"({"message":"no"})"));
    server.route("GET", "/big", Response::fixed(200, std::string(600'000, 'x')));
    server.route("GET", "/moved", Response::redirect(302, "/elsewhere"));
    server.route("POST", "/p", Response::json(200, "{}"));
    auto client = makeClient();

    for (int i = 0; i < 2; ++i) {
        auto missing = run(client->get(QStringLiteral("/missing?token=secret")));
        auto error = errorAs<errors::HttpClientError>(missing);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->status(), 404);
        EXPECT_FALSE(error->displayText().contains(QStringLiteral("secret")));
        EXPECT_FALSE(error->url().contains(QStringLiteral("secret")));
    }
    for (int i = 0; i < 2; ++i) {
        auto big = run(client->get(QStringLiteral("/big")));
        ASSERT_TRUE(big.response);
        EXPECT_EQ(big.response->body.size(), 600'000);
        EXPECT_FALSE(big.response->fromCache);
    }
    auto moved = run(client->get(QStringLiteral("/moved")));
    ASSERT_TRUE(moved.response);
    EXPECT_EQ(moved.response->status, 302);
    for (int i = 0; i < 2; ++i)
        run(client->post(QStringLiteral("/p"), values::Json::object()));
    EXPECT_EQ(server.request_count(), 7u);
}

TEST_F(ApiClientTest, TheCachedClientAsksEveryTimeAndStores)
{
    server.route("GET", "/x", Response::json(200, "{}"));
    auto client = makeClient(CachePolicy::RefreshAndStore);
    run(client->get(QStringLiteral("/x")));
    run(client->get(QStringLiteral("/x")));
    EXPECT_EQ(server.request_count(), 2u);
    EXPECT_EQ(client->cache().size(), 1);
}

TEST_F(ApiClientTest, NotModifiedAnswersWithTheStoredEntry)
{
    std::atomic<int> calls = 0;
    server.route("GET", "/n", [&](RecordedRequest const&) {
        return calls++ == 0 ? Response::json(200, R"({"v":1})") : Response::fixed(304);
    });
    auto client = makeClient(CachePolicy::RefreshAndStore);
    run(client->get(QStringLiteral("/n")));
    auto second = run(client->get(QStringLiteral("/n")));
    ASSERT_TRUE(second.response);
    EXPECT_EQ(second.response->json()["v"], 1);
    EXPECT_TRUE(second.response->fromCache);
}

TEST_F(ApiClientTest, AServerSilentAfterAcceptingRunsIntoTheReceiveLimit)
{
    Gate never;
    server.route("GET", "/slow", Response::sse({}).stall(never));
    auto client = makeClient();
    auto slow = run(client->get(QStringLiteral("/slow")));
    EXPECT_TRUE(errorAs<errors::TimeoutError>(slow));
    never.open();
}

} // namespace
