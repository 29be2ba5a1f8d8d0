#include "app/features/searches/search_client.h"
#include "app/features/searches/suggestions.h"
#include "app/platform/errors/errors.h"
#include "app/shared/api/api_client.h"
#include "tests/support/test_server.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::searches;
using namespace tessarin::test_support;
using namespace std::chrono_literals;

namespace {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<Outcome<T>> {
        Outcome<T> outcome;
        try {
            outcome.value = co_await std::move(inner);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

std::optional<int> httpStatus(std::exception_ptr const& error)
{
    try {
        std::rethrow_exception(error);
    } catch (errors::HttpClientError const& e) {
        return e.status();
    } catch (...) {
    }
    return std::nullopt;
}

constexpr char const* answer = R"({"found": 120, "request": {"limit": 30}, "reranked": true,
    "hits": [{"document": {"id": "a", "title": "A"}}, {"document": {"id": "a"}}],
    "facet_counts": {"reg_type": {"counts": [{"value": "UU", "count": 4}]}}})";

class SearchClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start();
        api::ApiClientOptions options;
        options.baseUrl = QUrl(QString::fromStdString(server.origin()));
        options.limits = { std::chrono::seconds(10), std::chrono::seconds(5) };
        client = std::make_unique<api::ApiClient>(std::move(options));
        for (char const* path : { "/v1/regulation/search", "/v1/regulation/hybrid", "/v1/regulation/semantic" })
            server.route("POST", path, Response::json(200, answer));
    }

    Outcome<SearchResult> search(SearchRegulationsKey key)
    {
        return run(searchRegulations(*client, cache, std::move(key)));
    }

    TestServer server;
    std::unique_ptr<api::ApiClient> client;
    std::chrono::microseconds now { 1'000'000'000 };
    PostCache cache { [this] { return now; } };
};

} // namespace

TEST_F(SearchClientTest, SendsTheBodyOfEachModeAndSort)
{
    struct Case {
        SearchRegulationsKey key;
        char const* path;
        char const* body;
    };
    SearchFilters filters { .validity = TriStateBool::yes, .regTypes = { "UU" } };
    Case const cases[] = {
        { { " pajak ", {}, RegulationSort::relevance, 0, AppSearchMode::fullText }, "/v1/regulation/search",
            R"({"query":"pajak","limit":25,"offset":0,"mode":"full_text","facets":["reg_type","entity","year","is_valid","is_changed","is_national_regulation","is_featured","regulation_base_type"]})" },
        { { "pajak", filters, RegulationSort::newest, 50, AppSearchMode::hybrid }, "/v1/regulation/hybrid",
            R"({"query":"pajak","limit":50,"offset":50,"mode":"hybrid","facets":["reg_type","entity","year","is_valid","is_changed","is_national_regulation","is_featured","regulation_base_type"],"filter":"is_valid:=true && reg_type:=UU","sort_by":"inserted_at_ts:desc"})" },
        { { "pajak", {}, RegulationSort::mostViewed, 0, AppSearchMode::semantic }, "/v1/regulation/semantic",
            R"({"query":"pajak","limit":50,"offset":0,"mode":"semantic","facets":["reg_type","entity","year","is_valid","is_changed","is_national_regulation","is_featured","regulation_base_type"]})" },
    };
    for (auto const& c : cases) {
        std::size_t before = server.request_count();
        ASSERT_TRUE(search(c.key).value);
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().path, c.path);
        EXPECT_EQ(requests.back().body, c.body);
    }
    EXPECT_EQ(search({ "x", {}, RegulationSort::oldest }).value.has_value(), true);
    EXPECT_NE(server.requests().back().body.find(R"("sort_by":"inserted_at_ts:asc")"), std::string::npos);
}

TEST_F(SearchClientTest, ReadsHitsFacetsAndTotals)
{
    auto result = search({ "pajak" }).value;
    ASSERT_TRUE(result);
    ASSERT_EQ(result->hits.size(), 1u);
    EXPECT_EQ(result->found, 120);
    EXPECT_EQ(result->limit, 30);
    EXPECT_EQ(result->offset, 0);
    EXPECT_EQ(result->facetCounts[QStringLiteral("reg_type")].front().count, 4);

    server.route("POST", "/v1/regulation/hybrid",
        Response::json(
            200, R"({"hits":[{"document":{"id":"a"}},{"document":{"id":"a"}},{"document":{}}],"request":[]})"));
    result = search({ "pajak", {}, RegulationSort::relevance, 0, AppSearchMode::hybrid }).value;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->found, 2);
    EXPECT_EQ(result->limit, 50);
}

TEST_F(SearchClientTest, ABlankQueryAnswersEmptyWithoutARequest)
{
    auto result = search({ "  ", {}, RegulationSort::relevance, 50, AppSearchMode::hybrid }).value;
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, SearchResult {});
    EXPECT_EQ(result->limit, 25);
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(SearchClientTest, AnswersAreReusedFor120Seconds)
{
    ASSERT_TRUE(search({ "pajak" }).value);
    now += 119s;
    ASSERT_TRUE(search({ " pajak" }).value);
    EXPECT_EQ(server.request_count(), 1u);
    now += 1s;
    ASSERT_TRUE(search({ "pajak" }).value);
    EXPECT_EQ(server.request_count(), 2u);
    // Semantic searches that differ only in sort share one entry.
    ASSERT_TRUE(search({ "pajak", {}, RegulationSort::newest, 0, AppSearchMode::semantic }).value);
    ASSERT_TRUE(search({ "pajak", {}, RegulationSort::oldest, 0, AppSearchMode::semantic }).value);
    EXPECT_EQ(server.request_count(), 3u);
    EXPECT_EQ(postCacheKey({ "q", {}, RegulationSort::newest, 0, AppSearchMode::semantic }).sortBy,
        QStringLiteral("relevance"));
}

TEST_F(SearchClientTest, FailuresKeepTheirStatusAndAreNotCached)
{
    for (int status : { 401, 429 }) {
        server.route("POST", "/v1/regulation/search", Response::json(status, R"({"error":"no"})"));
        auto outcome = search({ "pajak" });
        EXPECT_EQ(httpStatus(outcome.error), status);
    }
    EXPECT_EQ(cache.size(), 0u);
    server.route("POST", "/v1/regulation/search", Response::json(200, R"({"hits": {}})"));
    auto outcome = search({ "pajak" });
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(httpStatus(outcome.error), std::nullopt);
    server.route("POST", "/v1/regulation/search", Response::json(200, answer));
    EXPECT_TRUE(search({ "pajak" }).value);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(SearchAnswerDecoding, BoundsSizeAndDepth)
{
    EXPECT_EQ(decodeSearchAnswer({}, 100, 4), values::Json::object());
    EXPECT_THROW(decodeSearchAnswer(QByteArray(101, ' '), 100, 4), errors::AppException);
    EXPECT_THROW(decodeSearchAnswer("[[[[[1]]]]]", 100, 4), errors::AppException);
    EXPECT_THROW(decodeSearchAnswer("[1]", 100, 4), errors::AppException);
    EXPECT_THROW(
        readSearchAnswer(values::Json::parse(R"({"found":"3"})"), AppSearchMode::fullText, 0), errors::AppException);
    EXPECT_THROW(readSearchAnswer(values::Json::parse(R"({"facet_counts":[]})"), AppSearchMode::fullText, 0),
        errors::AppException);
}

TEST(PostCacheSweep, RemovesOnlyExpiredEntriesAndOnlyAbove100)
{
    std::chrono::microseconds now { 0 };
    PostCache cache([&] { return now; });
    for (int i = 0; i < 100; ++i)
        cache.store({ .offset = i }, {});
    now += 120s;
    cache.store({ .offset = 100 }, {});
    EXPECT_EQ(cache.size(), 1u);
    for (int i = 0; i < 150; ++i)
        cache.store({ .offset = 200 + i }, {});
    EXPECT_EQ(cache.size(), 151u);
}

TEST_F(SearchClientTest, SuggestionsAskForSevenKeywordHits)
{
    auto outcome = run(searchRegulationsSuggestions(*client, QStringLiteral(" pajak ")));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->size(), 1u);
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0].body, R"({"query":"pajak","limit":7,"offset":0,"mode":"full_text"})");
    EXPECT_TRUE(run(searchRegulationsSuggestions(*client, QStringLiteral("  "))).value->empty());
    EXPECT_EQ(server.request_count(), 1u);
    server.route("POST", "/v1/regulation/search", Response::json(429, "{}"));
    EXPECT_EQ(httpStatus(run(searchRegulationsSuggestions(*client, QStringLiteral("x"))).error), 429);
}
