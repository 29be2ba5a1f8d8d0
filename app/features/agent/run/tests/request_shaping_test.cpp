#include "app/features/agent/run/request_shaping.h"

#include <gtest/gtest.h>

using namespace tessarin::agent::run;
using namespace tessarin::agent_harness;

namespace {

TEST(RequestShaping, OutputLimit)
{
    EXPECT_EQ(AgentHarnessRunner::outputLimit(200000, 190000, std::nullopt), 1024);
    EXPECT_EQ(AgentHarnessRunner::outputLimit(0, 5000, 500000), 256000);
    EXPECT_EQ(AgentHarnessRunner::outputLimit(128000, 10000, std::nullopt), 32000);
    EXPECT_EQ(AgentHarnessRunner::outputLimit(128000, 100000, std::nullopt), 11720);
    EXPECT_EQ(AgentHarnessRunner::outputLimit(128000, 0, 0), 32000);
    EXPECT_EQ(AgentHarnessRunner::outputLimit(128000, 0, 100), 100);
}

TEST(RequestShaping, DirectModelDescriptor)
{
    DirectModelRequest request;
    request.baseUrl = "https://api.anthropic.com/v1";
    request.anthropicStyle = true;
    request.modelId = "claude-x";
    request.maxOutputTokens = 100000;
    auto model = AgentHarnessRunner::buildDirectModel(request);
    EXPECT_EQ(model.maxTokens, 16384);
    EXPECT_EQ(model.api, "anthropic-messages");
    EXPECT_EQ(model.provider, "anthropic");
    EXPECT_EQ(model.contextWindow, 200000);

    request.anthropicStyle = false;
    request.maxOutputTokens = 0;
    request.inputModalities = QStringList { "text", "image" };
    model = AgentHarnessRunner::buildDirectModel(request);
    EXPECT_EQ(model.maxTokens, 8192);
    EXPECT_EQ(model.api, "openai-completions");
    EXPECT_EQ(model.contextWindow, 128000);
    EXPECT_EQ(model.input, (QStringList { "text", "image" }));

    request.maxOutputTokens.reset();
    request.contextWindow = 4096;
    model = AgentHarnessRunner::buildDirectModel(request);
    EXPECT_EQ(model.maxTokens, 4096);
    EXPECT_EQ(model.contextWindow, 4096);
}

TEST(RequestShaping, CharacterWeightsAndTokenEstimate)
{
    AssistantMessage assistant;
    assistant.content.push_back(TextContent { "abcd" });
    assistant.content.push_back(ThinkingContent { "think", std::nullopt, false });
    ToolCall call;
    call.name = "read";
    call.arguments = std::make_shared<Json const>(Json { { "path", "a" } });
    assistant.content.push_back(call);
    assistant.content.push_back(ImageContent { "AA==", "image/png" });
    // 4 + 5 + 4 + len({"path":"a"}) = 12, + 4000
    EXPECT_EQ(AgentHarnessRunner::historyMessageChars(Message(assistant)), 4 + 5 + 4 + 12 + 4000);

    UserMessage plain { QString("hello") };
    UserMessage blocks { ContentList {
        TextContent { "ab" }, ImageContent { "", "image/png" }, ThinkingContent { "ignored", std::nullopt, false } } };
    ToolResultMessage result;
    result.content.push_back(TextContent { "xyz" });
    EXPECT_EQ(AgentHarnessRunner::historyMessageChars(Message(plain)), 5);
    EXPECT_EQ(AgentHarnessRunner::historyMessageChars(Message(blocks)), 4002);
    EXPECT_EQ(AgentHarnessRunner::historyMessageChars(Message(result)), 3);

    std::vector<Message> messages { plain, blocks, result, assistant };
    std::int64_t const expected = (5 + 4002 + 3 + 4025) / 4;
    EXPECT_EQ(AgentHarnessRunner::estimateTokens(messages), expected);
    MessageWeightCache cache;
    EXPECT_EQ(cache.estimateTokens(messages), expected);
    EXPECT_EQ(cache.estimateTokens(messages), expected);
}

TEST(RequestShaping, VariantPayloadMergesMapsOneLevelDeep)
{
    tessarin::models::ModelVariant variant;
    variant.extraBody = Json { { "reasoning", { { "effort", "high" } } }, { "temperature", 1 } };
    Json payload { { "reasoning", { { "exclude", true } } }, { "temperature", { { "a", 1 } } }, { "model", "m" } };
    auto merged = AgentHarnessRunner::withVariantPayload(payload, variant);
    EXPECT_EQ(merged["reasoning"], (Json { { "exclude", true }, { "effort", "high" } }));
    EXPECT_EQ(merged["temperature"], 1);
    EXPECT_EQ(AgentHarnessRunner::withVariantPayload(payload, std::nullopt), payload);
    variant.extraBody = Json::object();
    EXPECT_EQ(AgentHarnessRunner::withVariantPayload(payload, variant), payload);
}

TEST(RequestShaping, WebSearchToolHeadersAndErrorTests)
{
    auto payload = AgentHarnessRunner::withAnthropicWebSearch(Json { { "tools", "not a list" } });
    EXPECT_EQ(payload["tools"].dump(), R"([{"type":"web_search_20250305","name":"web_search","max_uses":2}])");
    payload = AgentHarnessRunner::withAnthropicWebSearch(payload);
    EXPECT_EQ(payload["tools"].size(), 2u);

    QString const go = "https://opencode.ai/zen/go/v1";
    EXPECT_FALSE(goChatHeaders(go, QString("   ")));
    EXPECT_FALSE(goChatHeaders("https://api.openai.com/v1", QString("s1")));
    auto headers = goChatHeaders(go, QString(" s1 "));
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->front().first, "x-opencode-session");
    EXPECT_EQ(headers->front().second, "s1");
    EXPECT_TRUE(isMissingGoSessionError("Error: MissingSessionId"));

    EXPECT_TRUE(AgentHarnessRunner::isVariantRejection("400: reasoning_effort not supported"));
    EXPECT_TRUE(AgentHarnessRunner::isVariantRejection("Unknown parameter: thinking"));
    EXPECT_FALSE(AgentHarnessRunner::isVariantRejection("400: bad temperature"));
    EXPECT_FALSE(AgentHarnessRunner::isVariantRejection("effort applied"));

    ContentList content { ThinkingContent { "one", std::nullopt, false }, ThinkingContent { "  ", std::nullopt, false },
        TextContent { "answer" }, ThinkingContent { " two", std::nullopt, false } };
    EXPECT_EQ(AgentHarnessRunner::thinkingText(content), "one\n\n two");
}

} // namespace
