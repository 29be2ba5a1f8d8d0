// Values of the wrong JSON type where a reader expects a text or an integer end the answer
// with an ErrorEvent instead of being guessed at.

#include "fixture_support.h"

#include "app/packages/agent_harness/openai_stream.h"
#include "app/packages/agent_harness/provider_errors.h"

#include <gmock/gmock.h>
#include <random>

namespace tessarin::agent_harness::testing {
namespace {

    using ::testing::HasSubstr;

    TEST(ReaderErrors, WrongTypesEndTheStream)
    {
        struct Case {
            WireApi api;
            char const* sse;
            char const* message;
        };
        Case const cases[] = {
            { WireApi::OpenAI, "data: {\"id\":5,\"choices\":[]}\n\n", "\"id\"" },
            { WireApi::OpenAI, "data: {\"choices\":[{\"delta\":{},\"finish_reason\":3}]}\n\n", "\"finish_reason\"" },
            { WireApi::OpenAI, "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":\"10\"}}\n\n", "\"prompt_tokens\"" },
            { WireApi::OpenAI, "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"id\":7}]}}]}\n\n",
                "\"id\"" },
            { WireApi::OpenAI, "data: {not json}\n\n",
                "The endpoint sent a chunk that is not valid JSON: expected a name in quotes, found \"n\" at line 1, "
                "column 2" },
            { WireApi::Anthropic,
                "data: {\"type\":\"content_block_start\",\"index\":\"0\",\"content_block\":{\"type\":\"text\"}}\n\n",
                "\"index\"" },
            { WireApi::Anthropic, "event: message_delta\ndata: [1]\n\n",
                "Could not parse Anthropic SSE event message_delta: SSE data is not a JSON object; data=[1]; "
                "raw=event: "
                "message_delta\\ndata: [1]" },
        };
        for (auto const& c : cases) {
            auto const lines = replayFixture(c.api, QByteArray(c.sse), {});
            ASSERT_FALSE(lines.empty()) << c.sse;
            auto const last = Json::parse(lines.back());
            EXPECT_EQ(last["type"], "error") << c.sse;
            EXPECT_THAT(last["message"]["errorMessage"].get<std::string>(), HasSubstr(c.message)) << c.sse;
        }
    }

    TEST(ReaderErrors, EmptyStreamTextShowsTheBaseUrlWithoutCredentials)
    {
        auto stream = makeAssistantMessageEventStream();
        Model model = fixtureModel(WireApi::OpenAI);
        model.baseUrl = QStringLiteral("https://user:secret@gw.example.com/v1?key=abc&region=eu");
        ProviderStreamState state(model);
        OpenAIStreamReader reader(*stream, state);
        try {
            reader.endOfEvents();
            FAIL() << "an answer without chunks must fail";
        } catch (StateError const& e) {
            EXPECT_THAT(e.message().toStdString(),
                ::testing::EndsWith("sign-in state at https://gw.example.com/v1?key=**redacted**&region=eu."));
            EXPECT_FALSE(e.message().contains(QLatin1String("secret")));
        }
    }

    TEST(ReaderErrors, AnthropicStreamWithoutEventsEndsNormally)
    {
        auto const lines = replayFixture(WireApi::Anthropic, QByteArray(": nothing\n\n"), {});
        ASSERT_EQ(lines.size(), 1u);
        auto const done = Json::parse(lines[0]);
        EXPECT_EQ(done["type"], "done");
        EXPECT_EQ(done["message"]["content"], Json::array());
        EXPECT_EQ(done["message"]["stopReason"], "stop");
    }

    TEST(ReaderErrors, GarbageAlwaysEndsWithOneFinalEvent)
    {
        // Pieces of real answers shuffled with random bytes: whatever arrives, the caller gets
        // exactly one final event and nothing after it.
        std::vector<QByteArray> const pieces { "data: ", "event: ", "message_start", "\n", "\r\n", "\n\n", ":", "{",
            "}", "\"type\":\"content_block_start\"", "\"index\":0", "\"choices\":[{\"delta\":{\"content\":\"x\"}}]",
            "\"tool_calls\":[{\"index\":0}]", "[DONE]", "\xff", "\xe2\x82", "<think>", "," };
        std::mt19937 random(42);
        for (int round = 0; round < 300; ++round) {
            QByteArray input;
            int const count = std::uniform_int_distribution<int>(0, 40)(random);
            for (int i = 0; i < count; ++i)
                input += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
            for (auto api : { WireApi::OpenAI, WireApi::Anthropic }) {
                auto const lines = replayFixture(api, input, {});
                ASSERT_FALSE(lines.empty()) << input.toStdString();
                for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                    auto const type = Json::parse(lines[i])["type"];
                    ASSERT_NE(type, "done");
                    ASSERT_NE(type, "error");
                }
                auto const last = Json::parse(lines.back())["type"];
                EXPECT_TRUE(last == "done" || last == "error") << input.toStdString();
            }
        }
    }

} // namespace
} // namespace tessarin::agent_harness::testing
