// The request pipeline against a scripted client: connect watchdog with re-sends and
// adoption, redirects, validation of answers, the idle watchdog and cancellation. Windows
// are shortened and back-off waits recorded through the runtime the requests run on.

#include "fake_client.h"
#include "fixture_support.h"

#include "app/packages/agent_harness/anthropic_messages.h"
#include "app/packages/agent_harness/one_shot.h"
#include "app/packages/agent_harness/openai_completions.h"
#include "app/packages/agent_harness/pipeline.h"

#include <gmock/gmock.h>

namespace tessarin::agent_harness::testing {
namespace {

    using ::testing::HasSubstr;
    using ::testing::StartsWith;

    QByteArray const kHello
        = "data: {\"id\":\"1\",\"choices\":[{\"delta\":{\"content\":\"Hi\"},\"finish_reason\":\"stop\"}]}\n\n";

    class Pipeline : public ::testing::Test {
    protected:
        void SetUp() override
        {
            runtime->connectWindow = milliseconds(60);
            runtime->idleTimeout = milliseconds(150);
            // Back-off waits are recorded and shortened twenty-fold.
            runtime->sleeper = [this](milliseconds d, CancelTokenPtr token) -> QCoro::Task<bool> {
                sleeps.push_back(d);
                OneShot<bool> outcome;
                QTimer timer;
                timer.setSingleShot(true);
                QObject::connect(&timer, &QTimer::timeout, [outcome] { outcome.set(true); });
                timer.start(d / 20);
                if (token)
                    token->addCallback([outcome] { outcome.set(false); });
                co_return co_await outcome;
            };
        }

        // The test's runtime over the current scripted client.
        ProviderRuntimePtr runtimeOf(std::shared_ptr<FakeClient> const& fake)
        {
            runtime->client = fake;
            return std::make_shared<ProviderRuntime const>(*runtime);
        }

        std::vector<AssistantMessageEvent> runOpenAI(
            FakeClient::Script script, Context context = {}, OpenAICompletionsOptions options = {})
        {
            client = std::make_shared<FakeClient>(std::move(script));
            options.runtime = runtimeOf(client);
            Model model = fixtureModel(WireApi::OpenAI);
            model.baseUrl = QStringLiteral("http://provider.test/v1");
            return collectEvents(streamOpenAICompletions(model, std::move(context), std::move(options)));
        }

        static QString errorOf(std::vector<AssistantMessageEvent> const& events)
        {
            if (events.empty() || events.back().kind != EventKind::Error)
                return QStringLiteral("<no error event>");
            return events.back().message->errorMessage.value_or(QString());
        }

        std::shared_ptr<FakeClient> client;
        std::shared_ptr<ProviderRuntime> runtime = std::make_shared<ProviderRuntime>();
        std::vector<milliseconds> sleeps;
    };

    TEST_F(Pipeline, StartEventComesFirstAndDoneLast)
    {
        auto const events = runOpenAI([](FakeReply& r, ProviderRequest const&, int) { serveStream(r, kHello); });
        std::vector<EventKind> kinds;
        for (auto const& e : events)
            kinds.push_back(e.kind);
        EXPECT_EQ(kinds,
            (std::vector<EventKind> {
                EventKind::Start, EventKind::TextStart, EventKind::TextDelta, EventKind::TextEnd, EventKind::Done }));
        ASSERT_EQ(client->requests.size(), 1u);
        EXPECT_EQ(client->requests[0].url, QUrl("http://provider.test/v1/chat/completions"));
        EXPECT_EQ(client->requests[0].method, "POST");
    }

    TEST_F(Pipeline, LateAnswerOfAStalledAttemptIsAdopted)
    {
        // The first answer arrives after the 60 ms window, during the (shortened) 1 s back-off.
        auto const events = runOpenAI([](FakeReply& r, ProviderRequest const&, int) { serveStream(r, kHello, 75); });
        EXPECT_EQ(events.back().kind, EventKind::Done) << errorOf(events).toStdString();
        EXPECT_EQ(client->requests.size(), 1u) << "no second request is sent";
        EXPECT_EQ(sleeps, (std::vector<milliseconds> { milliseconds(1000) }));
    }

    TEST_F(Pipeline, TheBackOffSleepEndsWhenALateAnswerIsAdopted)
    {
        // A sleep left running after the adoption would outlive the request (and leak when the
        // program ends first).
        std::vector<CancelTokenPtr> sleepTokens;
        runtime->sleeper = [&sleepTokens](milliseconds, CancelTokenPtr token) -> QCoro::Task<bool> {
            sleepTokens.push_back(token);
            co_return co_await timerSleep(milliseconds(10'000), token);
        };
        auto const events = runOpenAI([](FakeReply& r, ProviderRequest const&, int) { serveStream(r, kHello, 75); });
        EXPECT_EQ(events.back().kind, EventKind::Done) << errorOf(events).toStdString();
        ASSERT_EQ(sleepTokens.size(), 1u);
        ASSERT_TRUE(sleepTokens[0]);
        EXPECT_TRUE(waitUntil([&] { return sleepTokens[0]->isCancelled(); }, 1000));
    }

    TEST_F(Pipeline, AnAnswerServedAtOnceIsDecodedAsItIsTaken)
    {
        // Thousands of chunks in one piece: the reading waits for the caller instead of
        // decoding every chunk and queueing every event first.
        QByteArray body;
        for (int i = 0; i < 5000; ++i)
            body += "data: {\"choices\":[{\"delta\":{\"content\":\"x\"}}]}\n\n";
        body += kHello;
        client
            = std::make_shared<FakeClient>([body](FakeReply& r, ProviderRequest const&, int) { serveStream(r, body); });
        OpenAICompletionsOptions options;
        options.runtime = runtimeOf(client);
        auto stream = streamOpenAICompletions(fixtureModel(WireApi::OpenAI), {}, options);
        std::size_t events = 0;
        std::size_t largestBacklog = 0;
        qsizetype largestUnread = 0;
        bool closed = false;
        stream->listen(
            [&](AssistantMessageEvent const&) {
                ++events;
                largestBacklog = std::max(largestBacklog, stream->backlog());
                if (!client->replies.empty())
                    largestUnread = std::max(largestUnread, client->replies[0]->unreadBytes());
            },
            [&] { closed = true; });
        ASSERT_TRUE(waitUntil([&] { return closed; }, 10'000));
        EXPECT_GT(events, 5000u);
        EXPECT_LT(largestBacklog, 1000u) << "events wait for the caller in bounded numbers";
        EXPECT_GT(largestUnread, body.size() / 2) << "the body is decoded as the events are taken";
    }

    TEST_F(Pipeline, ThreeStallsEndWithTheThirdTimeout)
    {
        auto const events = runOpenAI([](FakeReply&, ProviderRequest const&, int) {});
        EXPECT_EQ(client->requests.size(), 3u);
        EXPECT_EQ(sleeps, (std::vector<milliseconds> { milliseconds(1000), milliseconds(2000) }));
        EXPECT_EQ(errorOf(events),
            QStringLiteral(
                "TimeoutException: provider stream request to http://provider.test/v1/chat/completions timed out: "
                "no response headers within 0s (connect watchdog)"));
        for (auto const& reply : client->replies)
            EXPECT_TRUE(reply->aborted()) << "stalled attempts are released";
        EXPECT_NE(events.front().kind, EventKind::Start);
    }

    TEST_F(Pipeline, LargeRequestsGetALongerWindowAndSayWhy)
    {
        runtime->connectWindow = milliseconds(100);
        runtime->sleeper = [](milliseconds, CancelTokenPtr) -> QCoro::Task<bool> { co_return true; };
        Context big;
        big.systemPrompt = QString(2 * 1024 * 1024, QLatin1Char('x'));
        auto const events = runOpenAI([](FakeReply&, ProviderRequest const&, int) {}, big);
        EXPECT_THAT(errorOf(events).toStdString(),
            ::testing::EndsWith("s (window scaled for a ~2MB request) (connect watchdog)"));
        EXPECT_EQ(scaleStallWindowForPayload(milliseconds(100), client->requests[0].body.size()).count(), 107);
    }

    TEST_F(Pipeline, CancellingDuringTheBackOffAborts)
    {
        CancelTokenSource source;
        OpenAICompletionsOptions options;
        options.cancelToken = source.token();
        after(80, [&] { source.cancel(QStringLiteral("user")); });
        runtime->sleeper = [](milliseconds, CancelTokenPtr token) -> QCoro::Task<bool> {
            co_await token->onCancel();
            co_return false;
        };
        auto const events = runOpenAI([](FakeReply&, ProviderRequest const&, int) {}, {}, options);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().reason, StopReason::aborted);
        EXPECT_EQ(errorOf(events), QStringLiteral("Request was aborted"));
        EXPECT_EQ(client->requests.size(), 1u);
    }

    TEST_F(Pipeline, CancellingWhileWaitingForHeadersAborts)
    {
        CancelTokenSource source;
        OpenAICompletionsOptions options;
        options.cancelToken = source.token();
        after(20, [&] { source.cancel(); });
        auto const events = runOpenAI([](FakeReply&, ProviderRequest const&, int) {}, {}, options);
        EXPECT_EQ(errorOf(events), QStringLiteral("Request was aborted"));
        EXPECT_EQ(events.back().reason, StopReason::aborted);
        ASSERT_EQ(client->requests.size(), 1u);
        EXPECT_TRUE(client->replies[0]->aborted());
        EXPECT_TRUE(sleeps.empty());
    }

    TEST_F(Pipeline, CancellingWhileAnAnswerBodyIsReadAborts)
    {
        // An error answer and a redirect both have their bodies read before anything else
        // happens; a cancel in the middle of either ends the request as aborted, not as the
        // status text of a half-read body.
        struct Case {
            char const* name;
            int status;
            HeaderList headers;
        };
        std::vector<Case> const cases {
            { "error answer", 500, {} },
            { "redirect", 302, { { "Location", "/v1/other" } } },
            { "html page", 200, { { "Content-Type", "text/html" } } },
        };
        for (auto const& c : cases) {
            CancelTokenSource source;
            OpenAICompletionsOptions options;
            options.cancelToken = source.token();
            auto const events = runOpenAI(
                [&](FakeReply& r, ProviderRequest const&, int) {
                    after(&r, 0, [&r, &c, &source] {
                        r.respond(c.status, c.headers);
                        r.write("the first part of a long body");
                        after(&r, 20, [&source] { source.cancel(); });
                    });
                },
                {}, options);
            ASSERT_FALSE(events.empty()) << c.name;
            EXPECT_EQ(events.back().reason, StopReason::aborted) << c.name;
            EXPECT_EQ(errorOf(events), QStringLiteral("Request was aborted")) << c.name;
            EXPECT_EQ(client->requests.size(), 1u) << c.name;
        }
    }

    TEST_F(Pipeline, SameOriginRedirectsAreFollowedByHand)
    {
        auto const events = runOpenAI([](FakeReply& r, ProviderRequest const&, int index) {
            after(&r, 0, [&r, index] {
                if (index == 0) {
                    r.respond(307, { { "Location", "/v2/chat/completions" } });
                    r.finish();
                } else if (index == 1) {
                    r.respond(303, { { "location", "http://PROVIDER.test:80/v3/stream" } });
                    r.finish();
                } else {
                    serveStream(r, kHello);
                }
            });
        });
        EXPECT_EQ(events.back().kind, EventKind::Done) << errorOf(events).toStdString();
        ASSERT_EQ(client->requests.size(), 3u);
        EXPECT_EQ(client->requests[1].url, QUrl("http://provider.test/v2/chat/completions"));
        EXPECT_EQ(client->requests[1].method, "POST");
        EXPECT_EQ(client->requests[1].body, client->requests[0].body);
        EXPECT_EQ(client->requests[2].method, "GET");
        EXPECT_TRUE(client->requests[2].body.isEmpty());
    }

    TEST_F(Pipeline, RedirectsThatAreNotFollowedBecomeErrors)
    {
        struct Case {
            char const* name;
            QByteArray location;
            int status;
            int loopUntil;
            QString expected;
        };
        Case const cases[] = {
            { "other host", "https://login.example.com/sso?token=abc", 302, 0,
                "302: the endpoint answered with an HTTP redirect → https://login.example.com/sso?token=**redacted** "
                "instead of "
                "JSON — usually an expired SSO login or a moved URL." },
            { "other port", "http://provider.test:8080/x", 301, 0,
                "301: the endpoint answered with an HTTP redirect → http://provider.test:8080/x instead of JSON — "
                "usually an "
                "expired SSO login or a moved URL." },
            { "no location", "", 302, 0,
                "302: the endpoint answered with an HTTP redirect instead of JSON — usually an expired SSO login or a "
                "moved URL." },
            { "sixth redirect", "/again", 302, 100,
                "302: the endpoint answered with an HTTP redirect → /again instead of JSON — usually an expired SSO "
                "login or a moved URL." },
            { "sso gateway", "https://codemie.example.com/login", 302, 0,
                "302: CodeMie session expired — the endpoint redirected the request to the SSO login portal → "
                "https://codemie.example.com/login. Re-authorize to refresh the token (CLI: /provider codemie sso). "
                "[[auth-expired:codemie]]" },
        };
        for (auto const& c : cases) {
            auto const events = runOpenAI([&c](FakeReply& r, ProviderRequest const&, int) {
                after(&r, 0, [&r, &c] {
                    HeaderList headers;
                    if (!c.location.isEmpty())
                        headers.append({ "Location", c.location });
                    r.respond(c.status, headers);
                    r.write("moved");
                    r.finish();
                });
            });
            EXPECT_EQ(errorOf(events), c.expected) << c.name;
            if (c.loopUntil) {
                EXPECT_EQ(client->requests.size(), 6u) << "five redirects are followed, the sixth is not";
            }
        }
    }

    TEST_F(Pipeline, AnswersThatAreNotEventStreamsBecomeReadableErrors)
    {
        QByteArray const longJson = "{\"error\":\"" + QByteArray(600, 'x') + "\"}";
        struct Case {
            char const* name;
            int status;
            QByteArray contentType;
            QByteArray body;
            QString expected;
        };
        Case const cases[] = {
            { "html", 200, "text/html; charset=utf-8", "<html>login</html>",
                "The endpoint answered with an HTML page instead of a data stream — usually an expired SSO login (the "
                "request "
                "was silently redirected to a login portal) or a wrong URL." },
            { "json at 200", 200, "application/json", longJson,
                "The endpoint answered 200 with a JSON body instead of an event stream — the gateway rejected the "
                "request "
                "without a proper status code: "
                    + QString::fromLatin1(longJson.left(500)) + QStringLiteral("…") },
            { "204", 204, "text/plain", "", "Request failed with status 204" },
            { "401", 401, "text/plain", "  Unauthorized\n", "401: Unauthorized" },
            { "500", 500, "text/plain", "", "Request failed with status 500" },
        };
        for (auto const& c : cases) {
            auto const events = runOpenAI([&c](FakeReply& r, ProviderRequest const&, int) {
                after(&r, 0, [&r, &c] {
                    r.respond(c.status, { { "Content-Type", c.contentType } });
                    r.write(c.body);
                    r.finish();
                });
            });
            EXPECT_EQ(errorOf(events), c.expected) << c.name;
            EXPECT_EQ(events.back().reason, StopReason::error) << c.name;
        }
    }

    TEST_F(Pipeline, RateLimitAnswersCarryTheRecordAndItsText)
    {
        auto const events = runOpenAI([](FakeReply& r, ProviderRequest const&, int) {
            after(&r, 0, [&r] {
                r.respond(429, { { "Content-Type", "application/json" }, { "Retry-After", "30" } });
                r.write(R"({"error":{"type":"usage_limit_reached","resets_in_seconds":90}})");
                r.finish();
            });
        });
        EXPECT_THAT(errorOf(events).toStdString(), StartsWith("429: Rate limit reached. Try again in 1 min.\nNext: "));
        ASSERT_TRUE(events.back().message->rateLimit);
        EXPECT_EQ(events.back().message->rateLimit->retryAfter, milliseconds(30'000));
        EXPECT_EQ(toJson(*events.back().message)["rateLimit"]["errorType"], "usage_limit_reached");
    }

    TEST_F(Pipeline, NetworkFailuresAreReportedWithTheirMessage)
    {
        auto const events = runOpenAI([](FakeReply& r, ProviderRequest const&, int) {
            after(&r, 0, [&r] { r.fail(QStringLiteral("Connection refused")); });
        });
        EXPECT_EQ(errorOf(events), QStringLiteral("Connection refused"));
        EXPECT_EQ(client->requests.size(), 1u) << "network failures are not re-sent";
    }

    TEST_F(Pipeline, IdleWatchdogIgnoresKeepAliveComments)
    {
        std::vector<AssistantMessageEvent> events = runOpenAI([](FakeReply& r, ProviderRequest const&, int) {
            after(&r, 0, [&r] {
                r.respond(200, { { "Content-Type", "text/event-stream" } });
                r.write("data: {\"choices\":[{\"delta\":{\"content\":\"Hi\"}}]}\n\n");
            });
            for (int ms = 40; ms < 1000; ms += 40)
                after(&r, ms, [&r] { r.write(": keep-alive\n\n"); });
        });
        EXPECT_THAT(errorOf(events).toStdString(), StartsWith("TimeoutException: no events from the endpoint for "));
        EXPECT_THAT(errorOf(events).toStdString(), HasSubstr("(stream idle timeout)"));
        EXPECT_EQ(std::get<TextContent>(events.back().message->content.at(0)).text.toString(), QStringLiteral("Hi"));
        EXPECT_TRUE(client->replies[0]->aborted());
    }

    TEST_F(Pipeline, CancellingWhileStreamingKeepsWhatArrived)
    {
        CancelTokenSource source;
        OpenAICompletionsOptions options;
        options.cancelToken = source.token();
        auto const events = runOpenAI(
            [&source](FakeReply& r, ProviderRequest const&, int) {
                after(&r, 0, [&r] {
                    r.respond(200, { { "Content-Type", "text/event-stream" } });
                    r.write("data: {\"choices\":[{\"delta\":{\"content\":\"Partial\"}}]}\n\n");
                });
                after(30, [&source] { source.cancel(); });
                after(&r, 60, [&r] { r.fail(QStringLiteral("reset after cancel")); });
            },
            {}, options);
        EXPECT_EQ(events.back().reason, StopReason::aborted);
        EXPECT_EQ(errorOf(events), QStringLiteral("Request was aborted"));
        EXPECT_EQ(
            std::get<TextContent>(events.back().message->content.at(0)).text.toString(), QStringLiteral("Partial"));
    }

    TEST_F(Pipeline, CancelledBeforeSendingSendsNothing)
    {
        CancelTokenSource source;
        source.cancel();
        OpenAICompletionsOptions options;
        options.cancelToken = source.token();
        auto const events = runOpenAI([](FakeReply&, ProviderRequest const&, int) {}, {}, options);
        EXPECT_EQ(errorOf(events), QStringLiteral("Request was aborted"));
        EXPECT_TRUE(client->requests.empty());
    }

    TEST_F(Pipeline, TheCallReturnsBeforeAnyRequestWork)
    {
        client
            = std::make_shared<FakeClient>([](FakeReply& r, ProviderRequest const&, int) { serveStream(r, kHello); });
        int hookCalls = 0;
        OpenAICompletionsOptions options;
        options.runtime = runtimeOf(client);
        options.payloadHook = [&hookCalls](Json const&, Model const&) -> QCoro::Task<std::optional<Json>> {
            ++hookCalls;
            co_return std::nullopt;
        };
        auto stream = streamOpenAICompletions(fixtureModel(WireApi::OpenAI), {}, options);
        EXPECT_EQ(hookCalls, 0);
        EXPECT_TRUE(client->requests.empty());
        auto const events = collectEvents(stream);
        EXPECT_EQ(events.back().kind, EventKind::Done) << errorOf(events).toStdString();
        EXPECT_EQ(hookCalls, 1);
        EXPECT_EQ(client->requests.size(), 1u);

        // A caller that cancels right after the call sends nothing, for either wire format.
        CancelTokenSource openaiSource;
        options.cancelToken = openaiSource.token();
        stream = streamOpenAICompletions(fixtureModel(WireApi::OpenAI), {}, options);
        openaiSource.cancel();
        EXPECT_EQ(errorOf(collectEvents(stream)), QStringLiteral("Request was aborted"));

        CancelTokenSource anthropicSource;
        AnthropicOptions anthropic;
        anthropic.apiKey = QStringLiteral("sk-ant-test");
        anthropic.cancelToken = anthropicSource.token();
        anthropic.runtime = options.runtime;
        stream = streamAnthropic(fixtureModel(WireApi::Anthropic), {}, anthropic);
        anthropicSource.cancel();
        EXPECT_EQ(errorOf(collectEvents(stream)), QStringLiteral("Request was aborted"));
        EXPECT_EQ(client->requests.size(), 1u);
    }

    TEST_F(Pipeline, ImageRejectionIsRetriedOnceWithoutImages)
    {
        Context withImage;
        withImage.messages.push_back(
            UserMessage { ContentList { TextContent { "see" }, ImageContent { "AAAA", "image/png" } } });
        auto script = [](FakeReply& r, ProviderRequest const&, int index) {
            if (index == 0) {
                after(&r, 0, [&r] {
                    r.respond(400, { { "Content-Type", "application/json" } });
                    r.write(R"({"error":{"message":"image_url is not supported by this model"}})");
                    r.finish();
                });
            } else {
                serveStream(r, kHello);
            }
        };
        auto events = runOpenAI(script, withImage);
        EXPECT_EQ(events.back().kind, EventKind::Done) << errorOf(events).toStdString();
        ASSERT_EQ(client->requests.size(), 2u);
        EXPECT_THAT(
            client->requests[1].body.toStdString(), HasSubstr("(image omitted: model does not support images)"));

        Context textOnly;
        textOnly.messages.push_back(UserMessage { QStringLiteral("hi") });
        events = runOpenAI(script, textOnly);
        EXPECT_THAT(errorOf(events).toStdString(), StartsWith("400: "));
        EXPECT_EQ(client->requests.size(), 1u);
    }

    TEST_F(Pipeline, AnthropicWithoutKeySendsNothing)
    {
        client = std::make_shared<FakeClient>([](FakeReply&, ProviderRequest const&, int) {});
        AnthropicOptions options;
        options.runtime = runtimeOf(client);
        auto const events = collectEvents(streamAnthropic(fixtureModel(WireApi::Anthropic), {}, options));
        EXPECT_EQ(errorOf(events), QStringLiteral("No API key for provider: anthropic"));
        EXPECT_TRUE(client->requests.empty());
    }

    TEST_F(Pipeline, AnthropicStreamsThroughThePipeline)
    {
        client = std::make_shared<FakeClient>([](FakeReply& r, ProviderRequest const&, int) {
            serveStream(r,
                "event: message_start\ndata: "
                "{\"type\":\"message_start\",\"message\":{\"id\":\"m\",\"usage\":{\"input_tokens\":3}}}\n\n"
                "data: {\"type\":\"content_block_start\",\"index\":0,\"content_block\":{\"type\":\"text\"}}\n\n"
                "data: "
                "{\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"ok\"}}\n\n"
                "data: {\"type\":\"content_block_stop\",\"index\":0}\n\n"
                "data: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"pause_turn\"}}\n\n"
                "data: {\"type\":\"message_stop\"}\n\n");
        });
        AnthropicOptions options;
        options.apiKey = QStringLiteral("sk-ant-test");
        options.runtime = runtimeOf(client);
        auto const events = collectEvents(streamAnthropic(fixtureModel(WireApi::Anthropic), {}, options));
        ASSERT_EQ(events.back().kind, EventKind::Done) << errorOf(events).toStdString();
        EXPECT_EQ(events.back().message->stopReason, StopReason::stop);
        EXPECT_EQ(client->requests[0].url, QUrl("http://127.0.0.1:1/v1/v1/messages"));
    }

} // namespace
} // namespace tessarin::agent_harness::testing
