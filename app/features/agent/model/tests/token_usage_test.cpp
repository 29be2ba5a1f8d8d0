#include "app/features/agent/model/token_usage.h"

#include <gtest/gtest.h>

using namespace tessarin::agent::model;
using tessarin::agent_harness::Usage;
using tessarin::models::ModelPricing;

namespace {

Usage usageOf(std::int64_t input, std::int64_t output, double reportedCost = 0)
{
    Usage usage;
    usage.input = input;
    usage.output = output;
    usage.cost.total = reportedCost;
    return usage;
}

TEST(AgentTokenUsage, CostIsReportedEstimatedOrNone)
{
    ModelPricing const pricing { 3, 15, std::nullopt, std::nullopt };
    auto reported = AgentTokenUsage::fromHarness(usageOf(1000, 500, 0.012), 200000, 4096, "m", pricing);
    EXPECT_DOUBLE_EQ(reported.costUsd, 0.012);
    EXPECT_EQ(reported.costSource, TokenCostSource::reported);

    auto estimated = AgentTokenUsage::fromHarness(usageOf(1000, 500), 200000, 4096, "m", pricing);
    EXPECT_NEAR(estimated.costUsd, 0.0105, 1e-12);
    EXPECT_EQ(estimated.costSource, TokenCostSource::estimated);
    EXPECT_EQ(estimated.turnCostSource, TokenCostSource::none);
    EXPECT_EQ(estimated.turnCostUsd, 0);

    auto none = AgentTokenUsage::fromHarness(usageOf(1000, 500), 200000, 4096, "m", std::nullopt);
    EXPECT_EQ(none.costUsd, 0);
    EXPECT_EQ(none.costSource, TokenCostSource::none);

    auto free = AgentTokenUsage::fromHarness(usageOf(1000, 500), 200000, 4096, "m", ModelPricing {});
    EXPECT_EQ(free.costSource, TokenCostSource::none);
}

TEST(AgentTokenUsage, MissingCachePricesCountAsTheInputPrice)
{
    Usage usage = usageOf(0, 0);
    usage.cacheRead = 1'000'000;
    usage.cacheWrite = 1'000'000;
    auto priced = AgentTokenUsage::fromHarness(usage, std::nullopt, 1, "m", ModelPricing { 2, 10, std::nullopt, 5 });
    EXPECT_DOUBLE_EQ(priced.costUsd, 2 + 5);
}

TEST(AgentTokenUsage, JsonHasItsKeysInOrderAndOnlyPresentOptionals)
{
    AgentTokenUsage usage;
    usage.input = 1;
    EXPECT_EQ(usage.encode(),
        R"({"input":1,"output":0,"cacheRead":0,"cacheWrite":0,"reasoning":0,"costUsd":0.0,"turnCostUsd":0.0,)"
        R"("costSource":"none","turnCostSource":"none"})");
    usage.cacheWrite1h = 4;
    usage.contextWindow = 100;
    usage.maxOutputTokens = 10;
    usage.model = "gpt";
    auto const json = usage.toJson();
    std::vector<std::string> keys;
    for (auto const& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
        (std::vector<std::string> { "input", "output", "cacheRead", "cacheWrite", "cacheWrite1h", "reasoning",
            "costUsd", "turnCostUsd", "costSource", "turnCostSource", "contextWindow", "maxOutputTokens", "model" }));
}

TEST(AgentTokenUsage, TryParseIsTolerant)
{
    EXPECT_FALSE(AgentTokenUsage::tryParse(std::nullopt));
    EXPECT_FALSE(AgentTokenUsage::tryParse(QString("  ")));
    EXPECT_FALSE(AgentTokenUsage::tryParse(QString("{nope")));
    EXPECT_FALSE(AgentTokenUsage::tryParse(QString("[1]")));
    EXPECT_FALSE(AgentTokenUsage::tryParse(QString(R"({"costUsd":0.5})")));
    EXPECT_FALSE(AgentTokenUsage::tryParse(QString(R"({"input":-3,"output":0})")));

    auto rounded = AgentTokenUsage::tryParse(QString(R"({"input":10.6,"output":"7","contextWindow":0,"model":""})"));
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->input, 11);
    EXPECT_EQ(rounded->output, 0);
    EXPECT_FALSE(rounded->contextWindow);
    EXPECT_FALSE(rounded->model);

    auto odd = AgentTokenUsage::tryParse(QString(R"({"input":1,"costUsd":0.2,"costSource":"guessed"})"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->costSource, TokenCostSource::none);

    auto old = AgentTokenUsage::tryParse(QString(R"({"input":5,"output":5,"costUsd":0.5})"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->costSource, TokenCostSource::reported);
    EXPECT_DOUBLE_EQ(old->turnCostUsd, 0.5);
    EXPECT_EQ(old->turnCostSource, TokenCostSource::reported);

    auto huge = AgentTokenUsage::tryParse(QString(R"({"input":1e300})"));
    ASSERT_TRUE(huge);
    EXPECT_GT(huge->input, 0);
}

TEST(AgentTokenUsage, EncodeThenParseGivesAnEqualRecord)
{
    AgentTokenUsage usage;
    usage.input = 1200;
    usage.output = 300;
    usage.cacheRead = 50;
    usage.cacheWrite = 7;
    usage.cacheWrite1h = 3;
    usage.reasoning = 12;
    usage.costUsd = 0.25;
    usage.turnCostUsd = 0.75;
    usage.costSource = TokenCostSource::estimated;
    usage.turnCostSource = TokenCostSource::estimated;
    usage.contextWindow = 200000;
    usage.maxOutputTokens = 8192;
    usage.model = "claude";
    auto back = AgentTokenUsage::tryParse(usage.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, usage);
    EXPECT_EQ(qHash(*back), qHash(usage));
}

TEST(AgentTokenUsage, DerivedValues)
{
    AgentTokenUsage usage;
    usage.input = 40000;
    usage.output = 5000;
    usage.cacheRead = 4000;
    usage.cacheWrite = 1000;
    EXPECT_FALSE(usage.percentUsed());
    usage.contextWindow = 200000;
    EXPECT_EQ(usage.percentUsed(), 25);
    EXPECT_EQ(usage.newTokens(), 46000);
}

TEST(AgentTokenUsage, Formatting)
{
    struct Case {
        std::int64_t n;
        char const* text;
    };
    for (auto const& c : { Case { 999, "999" }, Case { 1000, "1k" }, Case { 1500, "1.5k" }, Case { 2000, "2k" },
             Case { 99'999, "100k" }, Case { 150'400, "150k" }, Case { 999'999, "1000k" }, Case { 1'200'000, "1.2M" },
             Case { 2'000'000, "2M" }, Case { 12'345'678, "12M" } })
        EXPECT_EQ(formatAgentTokensCompact(c.n), QString::fromLatin1(c.text)) << c.n;

    EXPECT_EQ(formatAgentCost(0), "");
    EXPECT_EQ(formatAgentCost(-1), "");
    EXPECT_EQ(formatAgentCost(0.00005), "<$0.0001");
    EXPECT_EQ(formatAgentCost(0.25), "$0.25");
    EXPECT_EQ(formatAgentCost(0.0123), "$0.0123");
    EXPECT_EQ(formatAgentCost(0.5), "$0.5");
    EXPECT_EQ(formatAgentCost(3), "$3.00");
    EXPECT_EQ(formatAgentCost(1.5), "$1.50");
    EXPECT_FALSE(formatAgentTokens(12345).isEmpty());
}

} // namespace
