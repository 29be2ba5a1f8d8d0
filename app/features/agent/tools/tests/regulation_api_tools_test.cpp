#include "app/features/agent/tools/lenient_args.h"
#include "app/features/agent/tools/regulation_api_tools.h"
#include "tests/support/test_server.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent_tools;
using namespace tessarin::test_support;
using agent_harness::ToolOutcome;
using values::Json;

namespace {

class RegulationToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start();
        api::ApiClientOptions options;
        options.baseUrl = QUrl(QString::fromStdString(server.origin()));
        options.limits = { std::chrono::seconds(10), std::chrono::milliseconds(2000) };
        options.policy = api::CachePolicy::RefreshAndStore;
        tools = buildRegulationApiTools(
            std::make_shared<RegulationApiService>(std::make_shared<api::ApiClient>(std::move(options))));
    }

    ToolOutcome call(std::size_t index, char const* args)
    {
        return QCoro::waitFor(tools.at(index)->execute(Json::parse(args), nullptr, std::nullopt));
    }

    TestServer server;
    std::vector<agent_harness::AgentToolPtr> tools;
};

TEST_F(RegulationToolsTest, TwoReadToolsInTheirOrder)
{
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0]->name, "search_regulations");
    EXPECT_EQ(tools[1]->name, "get_regulation");
    for (auto const& tool : tools)
        EXPECT_EQ(tool->tier, agent_harness::ApprovalTier::read);
    EXPECT_TRUE(tools[0]->description.startsWith(u"Exact regulation identifier lookup via 127.0.0.1. Use only"));
    EXPECT_EQ(tools[0]->parameters["required"], Json::array({ "query" }));
    EXPECT_EQ(tools[0]->parameters["properties"]["limit"]["maximum"], 25);
    EXPECT_FALSE(tools[1]->parameters.contains("required"));
}

TEST_F(RegulationToolsTest, BlankArgumentsAreRefusedWithoutARequest)
{
    auto search = call(0, R"({"query":"   "})");
    ASSERT_FALSE(search);
    EXPECT_EQ(search.error().text(), "Invalid argument(s): Provide a non-empty \"query\".");
    auto detail = call(1, R"({"id":" ","slug":null})");
    ASSERT_FALSE(detail);
    EXPECT_EQ(detail.error().text(), "Invalid argument(s): Provide either \"id\" or \"slug\".");
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(RegulationToolsTest, ArgumentsAreReadLenientlyAndFailuresAreStateErrors)
{
    server.route("POST", "/v1/regulation/search", Response::json(200, R"({"hits":[]})"));
    auto search = call(0, R"({"query":2023,"limit":"5","offset":2.7})");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->joinedText(), "No regulations found for \"2023\" (found: 0).");
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(Json::parse(server.requests()[0].body)["limit"], 5);
    EXPECT_EQ(Json::parse(server.requests()[0].body)["offset"], 2);

    server.route("GET", "/v1/regulations/abc", Response::json(404, "{}"));
    auto detail = call(1, R"({"id":"abc"})");
    ASSERT_FALSE(detail);
    EXPECT_EQ(detail.error().text(),
        "Bad state: Not in the Tessarin corpus. Do not retry; use web search and read_pdf(url).");
}

TEST(LenientArgs, ReadsTextsAndIntegersOfAnyShape)
{
    Json const args = Json::parse(R"({"t":"x","n":12,"f":-3.9,"s":" 42 ","bad":"4x","o":{"a":1},"z":null})");
    EXPECT_EQ(asString(args, "t"), QStringLiteral("x"));
    EXPECT_EQ(asString(args, "n"), QStringLiteral("12"));
    EXPECT_EQ(asString(args, "o"), QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(asString(args, "z"), std::nullopt);
    EXPECT_EQ(asString(args, "missing"), std::nullopt);
    EXPECT_EQ(asInt(args, "n"), 12);
    EXPECT_EQ(asInt(args, "f"), -3);
    EXPECT_EQ(asInt(args, "s"), 42);
    EXPECT_EQ(asInt(args, "bad"), std::nullopt);
    EXPECT_EQ(asInt(args, "o"), std::nullopt);
    EXPECT_EQ(asInt(Json::parse(R"({"big":1e300})"), "big"), std::nullopt);
}

} // namespace
