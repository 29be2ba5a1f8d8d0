// Request bodies of both wire clients against golden files (key order included), and the
// small rules of each conversion as tables.

#include "fixture_support.h"

#include "app/packages/agent_harness/anthropic_messages.h"
#include "app/packages/agent_harness/openai_completions.h"
#include "app/packages/agent_harness/provider_errors.h"

#include <QFile>
#include <gmock/gmock.h>

namespace tessarin::agent_harness::testing {
namespace {

    ImageContent const kImage { QStringLiteral("iVBORw0KGgo="), QStringLiteral("image/png") };

    std::shared_ptr<Json const> args(Json j) { return std::make_shared<Json const>(std::move(j)); }

    Context richContext(QString const& assistantApi)
    {
        Context c;
        c.systemPrompt = QStringLiteral("You are helpful.");
        c.messages.push_back(UserMessage { QStringLiteral("Read both files.") });
        c.messages.push_back(
            UserMessage { ContentList { TextContent { "Look at this:" }, kImage, kImage, TextContent { "  " } } });
        AssistantMessage a;
        a.api = assistantApi;
        a.content = {
            ThinkingContent { "I should read them.", QStringLiteral("reasoning_content"), false },
            TextContent { "Reading " },
            TextContent { "   " },
            TextContent { "now." },
            ToolCall { QStringLiteral("call_1|sig/with+chars"), "read_file", args({ { "path", "a.txt" } }),
                QStringLiteral("{\"type\":\"reasoning.encrypted\",\"id\":\"call_1\",\"data\":\"x\"}"), {} },
            ToolCall { QString(50, QLatin1Char('b')), "read_file", args({ { "path", "b.txt" } }),
                QStringLiteral("not json"), {} },
        };
        c.messages.push_back(a);
        c.messages.push_back(ToolResultMessage { QStringLiteral("call_1|sig/with+chars"), "read_file",
            { TextContent { "alpha" }, TextContent { "beta" } }, false });
        c.messages.push_back(ToolResultMessage { QString(50, QLatin1Char('b')), "read_file", { kImage }, true });
        c.messages.push_back(UserMessage { QStringLiteral("Thanks") });
        c.tools = std::vector<Tool> { Tool { "read_file", "Reads a file",
            Json { { "type", "object" }, { "properties", { { "path", { { "type", "string" } } } } },
                { "required", { "path" } }, { "additionalProperties", false } } } };
        return c;
    }

    Model model(QString provider, QString id, QString api, QString baseUrl, bool vision, bool reasoning = false)
    {
        Model m;
        m.id = std::move(id);
        m.provider = std::move(provider);
        m.api = std::move(api);
        m.baseUrl = std::move(baseUrl);
        m.input = vision ? QStringList { "text", "image" } : QStringList { "text" };
        m.reasoning = reasoning;
        m.maxTokens = 16000;
        return m;
    }

    void expectGolden(Json const& actual, QString const& name)
    {
        QString const path
            = sourceDir() + QStringLiteral("/tests/data/providers/requests/") + name + QStringLiteral(".json");
        QFile file(path);
        if (!file.exists() && qEnvironmentVariableIsSet("TESSARIN_UPDATE_FIXTURES")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(actual.dump(2)) + "\n");
            file.close();
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Parsed as ordered JSON, so a different key order is a difference.
        EXPECT_EQ(actual.dump(2), Json::parse(file.readAll().toStdString()).dump(2)) << name.toStdString();
    }

    TEST(OpenAIRequest, BodiesMatchTheirGoldenFiles)
    {
        struct Case {
            char const* golden;
            Model model;
            OpenAICompletionsOptions options;
        };
        OpenAICompletionsOptions effort;
        effort.reasoningEffort = QStringLiteral("medium");
        effort.temperature = 0.1;
        effort.toolChoice = QStringLiteral("auto");
        Case const cases[] = {
            { "openai_vision",
                model("openai", "gpt-4o", kApiOpenAICompletions, "https://api.openai.com/v1", true, true), effort },
            { "openai_text_only",
                model("deepseek", "deepseek-chat", kApiOpenAICompletions, "https://api.deepseek.com/v1", false), {} },
            { "openrouter_anthropic",
                model("openrouter", "anthropic/claude-sonnet-4", kApiOpenAICompletions, "https://openrouter.ai/api/v1",
                    true, true),
                effort },
            { "google",
                model("google", "gemini-2.5-pro", kApiOpenAICompletions,
                    "https://generativelanguage.googleapis.com/v1beta/openai", true),
                {} },
        };
        for (auto const& c : cases) {
            auto const compat = openai::getCompat(c.model);
            expectGolden(openai::buildParams(c.model, richContext(kApiOpenAICompletions), c.options, compat), c.golden);
        }
    }

    TEST(AnthropicRequest, BodiesMatchTheirGoldenFiles)
    {
        AnthropicOptions thinking;
        thinking.thinkingEnabled = true;
        thinking.thinkingLevel = QStringLiteral("medium");
        thinking.toolChoice = QStringLiteral("auto");
        auto claude
            = model("anthropic", "claude-sonnet-4", kApiAnthropicMessages, "https://api.anthropic.com", true, true);
        expectGolden(anthropic::buildParams(claude, richContext(kApiAnthropicMessages), thinking), "anthropic_native");
        AnthropicOptions plain;
        plain.temperature = 0.5;
        auto textOnly
            = model("minimax", "MiniMax-M2", kApiAnthropicMessages, "https://api.minimax.io/anthropic", false);
        expectGolden(
            anthropic::buildParams(textOnly, richContext(kApiOpenAICompletions), plain), "anthropic_foreign_text_only");
    }

    TEST(OpenAIRequest, OptionalKeysFollowModelAndOptions)
    {
        auto m = model("openai", "o3", kApiOpenAICompletions, "https://api.openai.com/v1", false);
        m.maxTokens = 0;
        Context empty;
        OpenAICompletionsOptions high;
        high.reasoningEffort = QStringLiteral("high");
        auto body = openai::buildParams(m, empty, high, openai::getCompat(m));
        EXPECT_FALSE(body.contains("max_completion_tokens"));
        EXPECT_FALSE(body.contains("reasoning_effort"));
        EXPECT_FALSE(body.contains("reasoning"));
        EXPECT_FALSE(body.contains("tools"));
        EXPECT_EQ(body["messages"], Json::parse(R"([{"role":"system","content":""}])"));

        m.reasoning = true;
        m.defaultReasoningEffort = QStringLiteral("low");
        body = openai::buildParams(m, empty, {}, openai::getCompat(m));
        EXPECT_EQ(body["reasoning_effort"], "low");

        // Tool history without tools still sends an empty tool list.
        Context history;
        history.messages.push_back(ToolResultMessage { "c1", "t", { TextContent { "x" } }, false });
        body = openai::buildParams(m, history, {}, openai::getCompat(m));
        EXPECT_EQ(body["tools"], Json::array());
        EXPECT_EQ(body["messages"][1], Json::parse(R"({"role":"tool","content":"x","tool_call_id":"c1"})"));
    }

    TEST(OpenAIRequest, ToolCallIdsAreNormalisedPerProvider)
    {
        auto openaiModel = model("openai", "gpt", kApiOpenAICompletions, "", false);
        auto other = model("groq", "llama", kApiOpenAICompletions, "", false);
        QString const fifty(50, QLatin1Char('a'));
        struct Case {
            QString id;
            Model const* model;
            QString expected;
        };
        Case const cases[] = {
            { "call_1|sig/x+y", &other, "call_1" },
            { "ca.ll|sig", &openaiModel, "ca_ll" },
            { fifty, &openaiModel, fifty.left(40) },
            { fifty, &other, fifty },
            { fifty + "__thought__", &openaiModel, fifty + "__thought__" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(openai::normalizeToolCallId(c.id, *c.model), c.expected) << c.id.toStdString();
        EXPECT_EQ(anthropic::normalizeToolCallId("call_1|sig/x"), "call_1_sig_x");
        EXPECT_EQ(anthropic::normalizeToolCallId(QString(70, QLatin1Char('z'))), QString(64, QLatin1Char('z')));
    }

    TEST(OpenAIRequest, AssistantMessagesWithoutTextOrCallsAreLeftOut)
    {
        auto m = model("openai", "gpt", kApiOpenAICompletions, "", false);
        Context c;
        AssistantMessage blank;
        blank.content
            = { TextContent { "  " }, ThinkingContent { "thoughts", QStringLiteral("reasoning_content"), false } };
        AssistantMessage callOnly;
        callOnly.content = { TextContent { " " }, ToolCall { "c1", "t", args(Json::object()), std::nullopt, {} } };
        c.messages = { blank, callOnly };
        auto const messages = openai::convertMessages(m, c, openai::getCompat(m));
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_FALSE(messages[1].contains("content"));
        EXPECT_TRUE(messages[1].contains("tool_calls"));
    }

    TEST(OpenAIRequest, HeadersMergeExtrasOverTheClientsOwn)
    {
        auto m = model("openai", "gpt", kApiOpenAICompletions, "", false);
        OpenAICompletionsOptions options;
        options.apiKey = QStringLiteral("");
        EXPECT_EQ(openai::buildHeaders(m, options), (ProviderHeaders { { "content-type", "application/json" } }));
        options.apiKey = QStringLiteral("sk-1");
        options.headers
            = ExtraHeaders { { "authorization", std::nullopt }, { "x-opencode-session", QStringLiteral("s1") } };
        EXPECT_EQ(openai::buildHeaders(m, options),
            (ProviderHeaders { { "content-type", "application/json" }, { "x-opencode-session", "s1" } }));
    }

    TEST(AnthropicRequest, ThinkingBudgetsAndOutputLimits)
    {
        struct Case {
            std::int64_t modelMax;
            std::optional<std::int64_t> requested;
            std::optional<QString> level;
            std::int64_t maxTokens;
            std::int64_t budget;
        };
        Case const cases[] = {
            { 16000, std::nullopt, QStringLiteral("medium"), 16000, 8192 },
            { 8192, std::nullopt, QStringLiteral("high"), 8192, 7168 },
            { 8192, std::nullopt, QStringLiteral("xhigh"), 8192, 7168 },
            { 8192, std::nullopt, QStringLiteral("max"), 8192, 7168 },
            { 64000, 4096, QStringLiteral("low"), 6144, 2048 },
            { 1024, std::nullopt, QStringLiteral("minimal"), 1024, 0 },
            { 4000, std::nullopt, std::nullopt, 4000, 0 },
        };
        for (auto const& c : cases) {
            auto const [maxTokens, budget] = adjustMaxTokensForThinking(c.requested, c.level, c.modelMax);
            EXPECT_EQ(maxTokens, c.maxTokens) << c.modelMax;
            EXPECT_EQ(budget, c.budget) << c.modelMax;
        }
        EXPECT_THROW(adjustMaxTokensForThinking(std::nullopt, QStringLiteral("extreme"), 8000), ArgumentError);
    }

    TEST(AnthropicRequest, ThinkingSwitchAndTemperature)
    {
        auto reasoning = model("anthropic", "c", kApiAnthropicMessages, "", false, true);
        reasoning.maxTokens = 1024;
        Context empty;
        struct Case {
            char const* name;
            Model model;
            std::optional<bool> enabled;
            char const* thinking; // JSON or nullptr when absent
            bool temperature;
        };
        auto plain = reasoning;
        plain.reasoning = false;
        auto big = reasoning;
        big.maxTokens = 32000;
        Case const cases[] = {
            { "minimal budget below one", reasoning, true, nullptr, false },
            { "enabled without level", big, true, R"({"type":"enabled","budget_tokens":1024,"display":"summarized"})",
                false },
            { "disabled", big, false, R"({"type":"disabled"})", true },
            { "follow model without default", big, std::nullopt, nullptr, true },
            { "not a reasoning model", plain, true, nullptr, false },
        };
        for (auto const& c : cases) {
            AnthropicOptions options;
            options.thinkingEnabled = c.enabled;
            options.temperature = 0.3;
            auto const body = anthropic::buildParams(c.model, empty, options);
            if (c.thinking)
                EXPECT_EQ(body.value("thinking", Json()), Json::parse(c.thinking)) << c.name;
            else
                EXPECT_FALSE(body.contains("thinking")) << c.name;
            EXPECT_EQ(body.contains("temperature"), c.temperature) << c.name;
        }
        AnthropicOptions unknown;
        unknown.thinkingEnabled = true;
        unknown.thinkingLevel = QStringLiteral("huge");
        EXPECT_THROW(anthropic::buildParams(big, empty, unknown), ArgumentError);
    }

    TEST(AnthropicRequest, HeadersCarryTheKeyAndVersion)
    {
        auto const headers = anthropic::buildHeaders({}, {}, {}, QStringLiteral("sk-ant"));
        EXPECT_EQ(headers,
            (ProviderHeaders { { "content-type", "application/json" }, { "accept", "application/json" },
                { "anthropic-version", "2023-06-01" }, { "x-api-key", "sk-ant" },
                { "anthropic-beta", "interleaved-thinking-2025-05-14" } }));
    }

} // namespace
} // namespace tessarin::agent_harness::testing
