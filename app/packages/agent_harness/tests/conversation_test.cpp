#include "fixture_support.h"

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/image_downgrade.h"
#include "app/packages/agent_harness/provider_runtime.h"
#include "app/packages/agent_harness/stream_state.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

namespace tessarin::agent_harness::testing {
namespace {

    AssistantMessageEvent event(EventKind kind)
    {
        AssistantMessageEvent e;
        e.kind = kind;
        e.message = std::make_shared<AssistantMessage const>();
        return e;
    }

    TEST(EventStream, DropsEverythingAfterTheCompletingEvent)
    {
        auto stream = makeAssistantMessageEventStream();
        stream->push(event(EventKind::Start));
        stream->push(event(EventKind::Done));
        stream->push(event(EventKind::TextStart));
        stream->push(event(EventKind::Done));
        stream->end();
        auto const events = collectEvents(stream);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].kind, EventKind::Done);
    }

    TEST(EventStream, EndWithoutCompletingEventClosesTheStream)
    {
        auto stream = makeAssistantMessageEventStream();
        stream->push(event(EventKind::Start));
        stream->end();
        EXPECT_EQ(collectEvents(stream).size(), 1u);
    }

    TEST(EventStream, DeliversOnlyFromTheEventLoop)
    {
        auto stream = makeAssistantMessageEventStream();
        int seen = 0;
        stream->listen([&](AssistantMessageEvent const&) { ++seen; });
        stream->push(event(EventKind::Start));
        EXPECT_EQ(seen, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(seen, 1);
        EXPECT_FALSE(stream->listen([](AssistantMessageEvent const&) {})) << "one listener only";
    }

    TEST(CancelToken, FirstReasonStaysAndCallbacksRunOnceAfterTheCall)
    {
        CancelTokenSource source;
        std::vector<int> order;
        source.token()->addCallback([&] { order.push_back(1); });
        source.token()->addCallback([&] { order.push_back(2); });
        source.cancel(QStringLiteral("first"));
        EXPECT_TRUE(order.empty()) << "callbacks never run inside cancel";
        source.cancel(QStringLiteral("second"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
        EXPECT_EQ(source.token()->reason(), QStringLiteral("first"));
        try {
            source.token()->throwIfCancelled();
            FAIL() << "expected CancelledException";
        } catch (CancelledException const& e) {
            EXPECT_EQ(e.text(), QStringLiteral("CancelledException: first"));
        }
        EXPECT_EQ(CancelledException(std::nullopt).text(), QStringLiteral("CancelledException"));
        auto done = source.token()->onCancel();
        EXPECT_TRUE(done.isReady()) << "an already cancelled token completes at once";
    }

    TEST(Conversation, AssistantMessageJsonLeavesOutAbsentFields)
    {
        AssistantMessage m;
        m.api = kApiOpenAICompletions;
        m.provider = "openai";
        m.model = "gpt";
        m.timestamp = QDateTime::fromMSecsSinceEpoch(1234);
        m.content = { ThinkingContent { "t", std::nullopt, false },
            ToolCall { "c", "n",
                std::make_shared<Json const>(Json { { "a", Json::binary({ 1, 2 }) }, { "b", { 1, "x", nullptr } } }),
                std::nullopt, {} } };
        auto const json = toJson(m);
        for (auto key : { "errorMessage", "rawStopReason", "rateLimit", "responseModel", "responseId" })
            EXPECT_FALSE(json.contains(key)) << key;
        EXPECT_EQ(json["content"][0],
            Json::parse(R"({"type":"thinking","thinking":"t","thinkingSignature":null,"redacted":false})"));
        EXPECT_EQ(json["content"][1]["arguments"], Json::parse(R"({"a":"[unserializable]","b":[1,"x",null]})"));
        EXPECT_EQ(json["stopReason"], "stop");
        EXPECT_EQ(json["timestamp"], 1234);
        std::vector<std::string> keys;
        for (auto const& [k, v] : json.items())
            keys.push_back(k);
        EXPECT_EQ(keys,
            (std::vector<std::string> {
                "role", "content", "api", "provider", "model", "usage", "stopReason", "timestamp" }));
    }

    TEST(Conversation, UserMessageTextAndCost)
    {
        ContentList blocks { TextContent { "a" }, ImageContent { "x", "image/png" }, TextContent { "b" } };
        EXPECT_EQ(userMessageText(blocks), QStringLiteral("a b"));
        EXPECT_EQ(userMessageText(QStringLiteral("plain")), QStringLiteral("plain"));

        Model model;
        model.cost = { 3.0, 15.0, 0.3, 3.75 };
        Usage usage;
        usage.input = 1'000'000;
        usage.output = 2'000'000;
        usage.cacheRead = 1'000'000;
        usage.cacheWrite = 1'000'000;
        usage.cacheWrite1h = 500'000;
        auto const priced = calculateCost(usage, model);
        EXPECT_DOUBLE_EQ(priced.cost.input, 3.0);
        EXPECT_DOUBLE_EQ(priced.cost.output, 30.0);
        EXPECT_DOUBLE_EQ(priced.cost.cacheWrite, 3.75);
        EXPECT_DOUBLE_EQ(priced.cost.total, 3.0 + 30.0 + 0.3 + 3.75);
    }

    TEST(StreamingBlocks, ToolCallSnapshotsMidStreamAndWhenFailed)
    {
        ToolCallStreamingBlock block("c1", "search", 0, std::nullopt, Json { { "initial", true } });
        auto const start = std::get<ToolCall>(block.toContentBlock(false));
        EXPECT_EQ(start.args(), Json::object());
        block.argumentText.append(u"{\"q\": \"ca");
        auto const mid = std::get<ToolCall>(block.toContentBlock(false));
        EXPECT_EQ(mid.partialArguments->toString(), QStringLiteral("{\"q\": \"ca"));
        EXPECT_EQ(mid.args(), Json::object());
        auto const failed = std::get<ToolCall>(block.toContentBlock(true));
        EXPECT_EQ(failed.args(), Json::object()) << "a cut-off argument text parses as the empty object";
        EXPECT_FALSE(block.finished);

        ToolCallStreamingBlock whole("c2", "list", std::nullopt, std::nullopt, Json { { "dir", "/" } });
        whole.finish();
        EXPECT_EQ(std::get<ToolCall>(whole.toContentBlock(false)).args(), (Json { { "dir", "/" } }));
        ToolCallStreamingBlock none("c3", "x");
        none.finish();
        EXPECT_EQ(std::get<ToolCall>(none.toContentBlock(false)).args(), Json::object());
    }

    TEST(StreamingBlocks, EarlierSnapshotsKeepTheirText)
    {
        TextStreamingBlock block;
        block.text.append(u"Hello");
        auto const first = std::get<TextContent>(block.toContentBlock(false));
        block.text.append(u", world");
        EXPECT_EQ(first.text.toString(), QStringLiteral("Hello"));
        EXPECT_EQ(std::get<TextContent>(block.toContentBlock(false)).text.toString(), QStringLiteral("Hello, world"));
    }

    TEST(ImageDowngrade, RunsOfImagesBecomeOnePlaceholder)
    {
        ImageContent const image { "x", "image/png" };
        Model textOnly;
        Model vision;
        vision.input = { "text", "image" };
        std::vector<Message> messages {
            UserMessage { ContentList { TextContent { kImageOmittedText }, image, TextContent { "t" }, image, image } },
            ToolResultMessage { "c", "n", { image, image, image }, true },
            UserMessage { QStringLiteral("no images") },
        };
        std::vector<Message> storage;
        EXPECT_EQ(&downgradeUnsupportedImages(messages, vision, storage), &messages) << "the same list comes back";
        auto const& out = downgradeUnsupportedImages(messages, textOnly, storage);
        ASSERT_EQ(out.size(), 3u);
        auto const& user = std::get<ContentList>(std::get<UserMessage>(out[0]).content);
        ASSERT_EQ(user.size(), 3u);
        EXPECT_EQ(std::get<TextContent>(user[2]).text.toString(), QString::fromLatin1(kImageOmittedText));
        auto const& result = std::get<ToolResultMessage>(out[1]);
        ASSERT_EQ(result.content.size(), 1u);
        EXPECT_EQ(std::get<TextContent>(result.content[0]).text.toString(), QString::fromLatin1(kToolImageOmittedText));
        EXPECT_TRUE(result.isError);
        EXPECT_TRUE(messagesContainImages(messages));
        EXPECT_FALSE(messagesContainImages(downgradeAllImages(messages)));
    }

    TEST(ProviderRuntime, ConnectWindowGrowsWithTheBody)
    {
        struct Case {
            qint64 bytes;
            qint64 windowMs;
        };
        Case const cases[] = { { 0, 30'000 }, { 1'048'576, 30'000 }, { 2 * 1'048'576, 32'000 },
            { 4 * 1'048'576, 36'000 }, { 16 * 1'048'576, 60'000 }, { 64 * 1'048'576, 60'000 } };
        for (auto const& c : cases)
            EXPECT_EQ(scaleStallWindowForPayload(milliseconds(30'000), c.bytes).count(), c.windowMs) << c.bytes;
    }

} // namespace
} // namespace tessarin::agent_harness::testing
