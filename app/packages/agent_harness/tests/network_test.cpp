// Both wire clients over QtNetwork against the loopback test server: real sockets, answers
// cut at arbitrary bytes, redirects, stalls and connections that drop.

#include "fixture_support.h"

#include "app/packages/agent_harness/anthropic_messages.h"
#include "app/packages/agent_harness/http_client.h"
#include "app/packages/agent_harness/one_shot.h"
#include "app/packages/agent_harness/openai_completions.h"
#include "tests/support/test_server.h"

#include <QFile>
#include <QTimer>
#include <gmock/gmock.h>

namespace tessarin::agent_harness::testing {
namespace {

    using test_support::Response;
    using test_support::TestServer;
    using ::testing::HasSubstr;
    using ::testing::StartsWith;

    std::string fixtureText(char const* name)
    {
        QFile f(sourceDir() + QStringLiteral("/tests/data/providers/") + QLatin1String(name) + QStringLiteral(".sse"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }

    std::vector<std::string> expectedLines(char const* name)
    {
        QFile f(sourceDir() + QStringLiteral("/tests/data/providers/") + QLatin1String(name)
            + QStringLiteral(".events.jsonl"));
        std::vector<std::string> lines;
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        for (auto const& line : f.readAll().split('\n')) {
            if (!line.isEmpty())
                lines.push_back(line.toStdString());
        }
        return lines;
    }

    // The events after StartEvent, as the fixture tests record them.
    std::vector<std::string> linesOf(std::vector<AssistantMessageEvent> const& events)
    {
        std::vector<std::string> lines;
        for (auto const& e : events) {
            if (e.kind == EventKind::Start)
                continue;
            auto json = eventToJson(e, false);
            lines.push_back(json.dump());
        }
        return lines;
    }

    class Network : public ::testing::Test {
    protected:
        void SetUp() override
        {
            client = std::make_shared<QtProviderHttpClient>();
            runtime->client = client;
        }

        Model model(WireApi api, std::string const& base)
        {
            Model m = fixtureModel(api);
            m.baseUrl = QString::fromStdString(base);
            return m;
        }

        std::vector<AssistantMessageEvent> openai(std::string const& base)
        {
            OpenAICompletionsOptions options;
            options.apiKey = QStringLiteral("sk-test");
            options.runtime = runtime;
            return collectEvents(streamOpenAICompletions(model(WireApi::OpenAI, base), {}, options), 10'000);
        }

        static QString errorOf(std::vector<AssistantMessageEvent> const& events)
        {
            if (events.empty() || events.back().kind != EventKind::Error)
                return QStringLiteral("<no error event>");
            return events.back().message->errorMessage.value_or(QString());
        }

        TestServer server;
        std::shared_ptr<QtProviderHttpClient> client;
        std::shared_ptr<ProviderRuntime> runtime = std::make_shared<ProviderRuntime>();
    };

    TEST_F(Network, OpenAIAnswerCutAtArbitraryBytes)
    {
        std::string const sse = fixtureText("openai_text_tool");
        server.route("POST", "/v1/chat/completions",
            Response::sse(test_support::split_at(sse, { 1, 7, 40, 41, 42, 300, 301, 777 })));
        server.start();
        auto const events = openai(server.url("/v1"));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().kind, EventKind::Start);
        EXPECT_EQ(linesOf(events), expectedLines("openai_text_tool"));
        auto const request = server.requests().at(0);
        EXPECT_EQ(request.header("authorization"), "Bearer sk-test");
        EXPECT_THAT(request.header("content-type"), StartsWith("application/json"));
    }

    TEST_F(Network, AnthropicAnswerByteByByte)
    {
        std::string const sse = fixtureText("anthropic_full");
        std::vector<std::size_t> every;
        for (std::size_t i = 1; i < sse.size(); i += 1)
            every.push_back(i);
        server.route("POST", "/v1/messages", Response::sse(test_support::split_at(sse, every)));
        server.start();
        AnthropicOptions options;
        options.apiKey = QStringLiteral("sk-ant");
        options.runtime = runtime;
        auto const events
            = collectEvents(streamAnthropic(model(WireApi::Anthropic, server.origin()), {}, options), 20'000);
        EXPECT_EQ(linesOf(events), expectedLines("anthropic_full"));
        EXPECT_EQ(server.requests().at(0).header("x-api-key"), "sk-ant");
    }

    TEST_F(Network, RedirectKeepsTheKeyOnItsOrigin)
    {
        TestServer elsewhere;
        elsewhere.route("POST", "/v1/chat/completions", Response::sse({ "data: [DONE]\n\n" }));
        elsewhere.start();
        server.route("POST", "/old/chat/completions", Response::redirect(307, "/v1/chat/completions"));
        server.route("POST", "/v1/chat/completions", Response::redirect(302, elsewhere.url("/v1/chat/completions")));
        server.start();
        auto const events = openai(server.url("/old"));
        EXPECT_THAT(errorOf(events).toStdString(),
            StartsWith("302: the endpoint answered with an HTTP redirect → http://127.0.0.1:"));
        EXPECT_EQ(server.request_count(), 2u);
        EXPECT_EQ(server.requests().at(1).body, server.requests().at(0).body);
        EXPECT_EQ(elsewhere.request_count(), 0u) << "the key never reaches another origin";
    }

    TEST_F(Network, ErrorAnswersReadOverRealSockets)
    {
        // QtNetwork treats some statuses itself (401 with a challenge, 407, 204): the texts must
        // still come from the status and the body the endpoint sent.
        struct Case {
            char const* path;
            Response response;
            char const* expected;
        };
        std::vector<Case> const cases {
            { "/a", Response::fixed(401, "invalid api key").header("WWW-Authenticate", "Bearer realm=\"api\""),
                "401: invalid api key" },
            { "/b", Response::fixed(403, "  forbidden\n"), "403: forbidden" },
            { "/b2", Response::fixed(400, "bad request"), "400: bad request" },
            { "/b3", Response::fixed(407, "who are you").header("Proxy-Authenticate", "Basic realm=\"p\""),
                "407: who are you" },
            { "/c", Response::fixed(500), "Request failed with status 500" },
            { "/d", Response::fixed(204), "Request failed with status 204" },
            { "/e",
                Response::fixed(429, "{\"error\":{\"type\":\"rate_limit\"}}", "application/json")
                    .header("Retry-After", "120"),
                "429: Rate limit reached. Try again in 2 min.\nNext: switch to a model or provider with available "
                "quota "
                "(/model in the CLI, or provider settings in the app)." },
            { "/f", Response::fixed(200, "<html>login</html>", "text/html; charset=UTF-8"),
                "The endpoint answered with an HTML page instead of a data stream — usually an expired SSO login (the "
                "request was silently redirected to a login portal) or a wrong URL." },
            { "/g", Response::fixed(200, "{\"error\":\"denied\"}", "application/json"),
                "The endpoint answered 200 with a JSON body instead of an event stream — the gateway rejected the "
                "request "
                "without a proper status code: {\"error\":\"denied\"}" },
        };
        for (auto const& c : cases)
            server.route("POST", std::string(c.path) + "/chat/completions", c.response);
        server.start();
        for (auto const& c : cases) {
            auto const events = openai(server.url(c.path));
            EXPECT_EQ(errorOf(events), QString::fromUtf8(c.expected)) << c.path;
        }
    }

    TEST_F(Network, StatusAnswersAreNotTransportFailures)
    {
        // Tracing blames transport failures on the connection; an answer with an error status
        // arrived whole and is not one, whatever code QtNetwork files it under.
        struct Case {
            char const* path;
            Response response;
            bool failed;
        };
        std::vector<Case> const cases {
            { "/400", Response::fixed(400, "bad request"), false },
            { "/407", Response::fixed(407, "proxy says no"), false },
            { "/418", Response::fixed(418, "teapot"), false },
            { "/500", Response::fixed(500, "oops"), false },
            { "/cut", Response::fixed(200, std::string(4000, 'x')).close_after(100), true },
        };
        for (auto const& c : cases)
            server.route("POST", c.path, c.response);
        server.start();
        for (auto const& c : cases) {
            ProviderRequest request;
            request.url = QUrl(QString::fromStdString(server.url(c.path)));
            request.body = "{}";
            auto reply = client->send(request);
            ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); })) << c.path;
            EXPECT_EQ(reply->failure().has_value(), c.failed)
                << c.path << ": " << reply->failure().value_or("").toStdString();
        }
    }

    TEST_F(Network, ConnectionDroppedInTheMiddleOfTheBody)
    {
        std::string const sse = fixtureText("openai_text_tool");
        server.route("POST", "/v1/chat/completions", Response::sse({ sse }).close_after(400));
        server.start();
        auto const events = openai(server.url("/v1"));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().reason, StopReason::error);
        EXPECT_NE(errorOf(events), QStringLiteral("<no error event>"));
        EXPECT_FALSE(events.back().message->content.empty()) << errorOf(events).toStdString();
    }

    TEST_F(Network, StalledHeadersAreResentAndTheLateAnswerIsUsed)
    {
        runtime->connectWindow = milliseconds(150);
        runtime->sleeper = [](milliseconds, CancelTokenPtr) -> QCoro::Task<bool> {
            // Longer than the answer is late, so the answer arrives during the back-off.
            OneShot<bool> done;
            QTimer::singleShot(300, QCoreApplication::instance(), [done] { done.set(true); });
            co_return co_await done;
        };
        server.route("POST", "/v1/chat/completions",
            Response::sse({ "data: {\"choices\":[{\"delta\":{\"content\":\"late\"},\"finish_reason\":\"stop\"}]}\n\n" })
                .delay_headers(milliseconds(250)));
        server.start();
        auto const events = openai(server.url("/v1"));
        ASSERT_EQ(events.back().kind, EventKind::Done) << errorOf(events).toStdString();
        EXPECT_EQ(server.request_count(), 1u);
    }

    TEST_F(Network, IdleCommentsDoNotKeepAStreamAlive)
    {
        runtime->idleTimeout = milliseconds(200);
        server.route("POST", "/v1/chat/completions",
            Response::sse({ "data: {\"choices\":[{\"delta\":{\"content\":\"x\"}}]}\n\n", "data: [DONE]\n\n" })
                .idle_comments(20, milliseconds(50)));
        server.start();
        auto const events = openai(server.url("/v1"));
        EXPECT_THAT(errorOf(events).toStdString(), HasSubstr("(stream idle timeout)"));
    }

} // namespace
} // namespace tessarin::agent_harness::testing
