#include "app/packages/agent_harness/mcp/mcp_client.h"
#include "app/packages/agent_harness/mcp/mcp_manager.h"

#include "tests/support/test_server.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <mutex>

namespace tessarin::agent_harness::mcp {
namespace {

    using test_support::RecordedRequest;
    using test_support::Response;
    using test_support::TestServer;
    using namespace std::chrono_literals;

    // A transport in memory: what the client sends is recorded and may be answered at once.
    class FakeTransport : public McpTransport {
    public:
        std::vector<Json>* sent = nullptr;
        std::function<void(FakeTransport&, Json const&)> answer;

        void send(Json message) override
        {
            if (sent)
                sent->push_back(message);
            if (answer)
                answer(*this, message);
        }
        void deliver(Json const& message) { emitMessage(message); }
    };

    struct ClientFixture {
        std::vector<Json> sent;
        FakeTransport* transport = nullptr;
        std::shared_ptr<McpClient> client;

        explicit ClientFixture(std::chrono::milliseconds limit = 60s)
        {
            auto owned = std::make_unique<FakeTransport>();
            owned->sent = &sent;
            transport = owned.get();
            client = McpClient::create(u"srv"_qs, std::move(owned), limit);
        }
    };

    Json result(Json const& request, Json value)
    {
        return Json { { "jsonrpc", "2.0" }, { "id", request["id"] }, { "result", std::move(value) } };
    }

    TEST(McpClient, IdsWaitersAndDispatch)
    {
        ClientFixture f;
        auto first = f.client->request(u"a"_qs, Json::object());
        auto second = f.client->request(u"b"_qs, Json::object());
        ASSERT_EQ(f.sent.size(), 2u);
        EXPECT_EQ(f.sent[0]["id"], 1);
        EXPECT_EQ(f.sent[1]["id"], 2);
        EXPECT_EQ(f.sent[1]["method"], "b");

        f.transport->deliver(Json { { "id", 99 }, { "result", 1 } }); // unknown id: ignored
        f.transport->deliver(Json { { "id", 5 }, { "method", "sampling/createMessage" } });
        f.transport->deliver(Json { { "method", "notifications/progress" } });
        ASSERT_EQ(f.sent.size(), 3u) << "only the server request is answered";
        EXPECT_EQ(f.sent[2], mcpErrorAnswer(5, -32601, u"Method not found: sampling/createMessage"_qs));

        f.transport->deliver(Json { { "id", 2 }, { "error", Json { { "message", "bad" } } } });
        f.transport->deliver(Json { { "id", 1 }, { "result", Json { { "x", 1 } } } });
        auto a = QCoro::waitFor(first);
        auto b = QCoro::waitFor(second);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->value, (Json { { "x", 1 } }));
        ASSERT_FALSE(b);
        EXPECT_EQ(b.error().message, u"MCP error: bad"_qs);
    }

    TEST(McpClient, TimeLimitAndTeardown)
    {
        ClientFixture f(50ms);
        auto timed = QCoro::waitFor(f.client->request(u"tools/list"_qs, Json::object()));
        ASSERT_FALSE(timed);
        EXPECT_EQ(timed.error().message,
            u"MCP request tools/list to server \"srv\" timed out after 50ms. The server may be hung; consider raising mcp.toolCallTimeoutMs."_qs);

        auto pending = f.client->request(u"slow"_qs, Json::object(), 10s);
        f.transport->close();
        auto lost = QCoro::waitFor(pending);
        ASSERT_FALSE(lost);
        EXPECT_EQ(lost.error().message, u"MCP connection closed"_qs);
        EXPECT_TRUE(f.client->done()->given());
        EXPECT_EQ(f.client->status(), McpClientStatus::closed);
        auto refused = QCoro::waitFor(f.client->request(u"later"_qs, Json::object()));
        EXPECT_EQ(refused.error().message, u"MCP connection is closed (later)"_qs);
    }

    TEST(McpClient, InitializeThenNotifyAndPaging)
    {
        ClientFixture f;
        f.transport->answer = [](FakeTransport& t, Json const& m) {
            if (m["method"] == "initialize")
                t.deliver(result(m, Json { { "serverInfo", Json { { "name", "S" }, { "version", "2" } } } }));
            else if (m["method"] == "tools/list" && !m["params"].contains("cursor"))
                t.deliver(
                    result(m, Json::parse(R"({"tools":[{"name":"a","description":"A","inputSchema":{"type":"object"}},
                    {"name":""},{"description":"nameless"},3],"nextCursor":"p2"})")));
            else if (m["method"] == "tools/list")
                t.deliver(result(m, Json::parse(R"({"tools":[{"name":"b","inputSchema":[1]}],"nextCursor":""})")));
        };
        auto info = QCoro::waitFor(f.client->initialize());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name, u"S"_qs);
        EXPECT_EQ(f.client->status(), McpClientStatus::ready);
        ASSERT_EQ(f.sent.size(), 2u);
        EXPECT_EQ(f.sent[0]["params"]["protocolVersion"], "2025-06-18");
        EXPECT_EQ(f.sent[1],
            (Json { { "jsonrpc", "2.0" }, { "method", "notifications/initialized" }, { "params", Json::object() } }));

        auto tools = QCoro::waitFor(f.client->listTools());
        ASSERT_TRUE(tools);
        ASSERT_EQ(tools->size(), 2u);
        EXPECT_EQ((*tools)[0].description, u"A"_qs);
        EXPECT_TRUE((*tools)[0].inputSchema);
        EXPECT_FALSE((*tools)[1].inputSchema) << "a schema that is not an object is not taken";
        EXPECT_EQ(f.sent.back()["params"], (Json { { "cursor", "p2" } }));

        ClientFixture empty;
        empty.transport->answer = [](FakeTransport& t, Json const& m) { t.deliver(result(m, 3)); };
        EXPECT_EQ(
            QCoro::waitFor(empty.client->initialize()).error().message, u"Failed to initialize MCP: no response"_qs);
        EXPECT_EQ(QCoro::waitFor(empty.client->callTool(u"t"_qs, Json::object()))->value, Json::object());
    }

    TEST(McpClient, EndlessPagingIsBounded)
    {
        ClientFixture f;
        f.transport->answer = [](FakeTransport& t, Json const& m) {
            t.deliver(
                result(m, Json { { "tools", Json::array({ Json { { "name", "t" } } }) }, { "nextCursor", "more" } }));
        };
        auto tools = QCoro::waitFor(f.client->listTools());
        ASSERT_TRUE(tools);
        EXPECT_EQ(tools->size(), std::size_t(McpClient::maxToolPages));
    }

    // A loopback MCP server for the HTTP transports: answers initialize, tools/list and
    // tools/call, and records the session id each request carried.
    Response answerFor(RecordedRequest const& request, bool asEvents)
    {
        Json const message = Json::parse(request.body, nullptr, false);
        if (!message.contains("id"))
            return Response::fixed(202);
        Json value = Json::object();
        if (message["method"] == "initialize")
            value = Json { { "serverInfo", Json { { "name", "fake" } } } };
        else if (message["method"] == "tools/list")
            value = Json::parse(R"({"tools":[{"name":"echo"}]})");
        else if (message["method"] == "tools/call")
            value = Json { { "content",
                Json::array({ Json { { "type", "text" }, { "text", message["params"].dump() } } }) } };
        std::string const body = result(message, value).dump();
        Response response = asEvents ? Response::sse({ ": hi\n", "event: message\ndata: " + body + "\n\n" })
                                     : Response::json(200, body);
        return response.header("mcp-session-id", "S1");
    }

    McpNetworkOptions loopback(std::chrono::milliseconds endpointWait = 5s)
    {
        return McpNetworkOptions { QNetworkProxy(QNetworkProxy::NoProxy), endpointWait };
    }

    std::shared_ptr<McpClient> open(McpHttpServerConfig config, McpNetworkOptions options = loopback())
    {
        auto transport = QCoro::waitFor(httpMcpTransport(config, options));
        EXPECT_TRUE(transport) << (transport ? QString() : transport.error().message).toStdString();
        return transport ? McpClient::create(config.name, std::move(transport->value), 2s) : nullptr;
    }

    TEST(McpStreamableHttp, SessionEventsAndStatuses)
    {
        TestServer server;
        server.route("POST", "/json", [](auto const& r) { return answerFor(r, false); });
        server.route("POST", "/events", [](auto const& r) { return answerFor(r, true); });
        server.route("POST", "/broken", Response::fixed(500, std::string(400, 'e')));
        server.start();
        for (char const* path : { "/json", "/events" }) {
            auto client = open({ u"s"_qs, QString::fromStdString(server.url(path)),
                McpHttpTransportKind::streamableHttp, { { u"Authorization"_qs, u"Bearer k"_qs } } });
            ASSERT_TRUE(QCoro::waitFor(client->initialize())) << path;
            auto called = QCoro::waitFor(client->callTool(u"echo"_qs, Json { { "x", 1 } }));
            ASSERT_TRUE(called) << path;
        }
        auto const requests = server.requests();
        ASSERT_EQ(requests.size(), 6u);
        EXPECT_FALSE(requests[0].has_header("mcp-session-id"));
        EXPECT_EQ(requests[1].header("mcp-session-id"), "S1") << "carried after initialize";
        EXPECT_EQ(requests[0].header("accept"), "application/json, text/event-stream");
        EXPECT_EQ(requests[0].header("authorization"), "Bearer k");

        auto broken = open(
            { u"s"_qs, QString::fromStdString(server.url("/broken")), McpHttpTransportKind::streamableHttp, {} });
        auto failed = QCoro::waitFor(broken->initialize());
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message, u"MCP error: MCP server answered HTTP 500: "_qs + QString(300, u'e'));

        auto gone = open({ u"s"_qs, u"http://127.0.0.1:1/mcp"_qs, McpHttpTransportKind::streamableHttp, {} });
        auto unreachable = QCoro::waitFor(gone->initialize());
        ASSERT_FALSE(unreachable);
        EXPECT_TRUE(unreachable.error().message.startsWith(u"MCP error: MCP HTTP request failed: "_qs))
            << unreachable.error().message.toStdString();
    }

    TEST(McpSse, EndpointAndOrigin)
    {
        TestServer server;
        test_support::Feed feed;
        server.route("GET", "/sse", Response::sse({ "event: endpoint\ndata: /post?s=1\n\n" }).live(feed));
        server.route("POST", "/post", [feed](RecordedRequest const& r) mutable {
            Json const message = Json::parse(r.body, nullptr, false);
            if (message.contains("id")) {
                Json value = message["method"] == "initialize" ? Json::object() : Json::parse(R"({"tools":[]})");
                feed.push("data: " + result(message, value).dump() + "\n\n");
            }
            return Response::fixed(202);
        });
        server.route("GET", "/foreign", Response::sse({ "event: endpoint\ndata: http://example.test/post\n\n" }));
        server.route("GET", "/silent", Response::sse({ ": nothing\n" }).idle_comments(1, 1s));
        server.route("GET", "/closes", Response::sse({ "data: {}\n\n" }));
        server.route("GET", "/denied", Response::fixed(403));
        server.route("GET", "/drops", Response::sse({ ": a\n", std::string(200, ':') + "\n" }).close_after(10));
        server.start();

        auto client = open({ u"s"_qs, QString::fromStdString(server.url("/sse")), McpHttpTransportKind::sse, {} });
        ASSERT_TRUE(client);
        ASSERT_TRUE(QCoro::waitFor(client->initialize()));
        EXPECT_TRUE(QCoro::waitFor(client->listTools()));
        feed.close();
        QCoro::waitFor(waitFor(client->done(), 5s));
        EXPECT_EQ(client->status(), McpClientStatus::closed) << "the end of the stream ends the session";

        auto failure = [&](char const* path, std::chrono::milliseconds wait = 5s) {
            McpHttpServerConfig config { u"s"_qs, QString::fromStdString(server.url(path)), McpHttpTransportKind::sse,
                {} };
            auto outcome = QCoro::waitFor(httpMcpTransport(config, loopback(wait)));
            return outcome ? QString() : outcome.error().message;
        };
        QString const base = QString::fromStdString(server.origin());
        EXPECT_EQ(
            failure("/foreign"), u"MCP SSE stream "_qs + base + u"/foreign named an endpoint on another origin"_qs);
        EXPECT_EQ(failure("/silent", 200ms), u"MCP SSE stream "_qs + base + u"/silent sent no endpoint event"_qs);
        EXPECT_EQ(failure("/closes"), u"MCP SSE stream "_qs + base + u"/closes closed before the endpoint event"_qs);
        EXPECT_EQ(failure("/denied"), u"MCP SSE stream "_qs + base + u"/denied answered HTTP 403"_qs);
        EXPECT_EQ(failure("/drops"), u"MCP SSE stream "_qs + base + u"/drops failed before the endpoint event"_qs);
        McpHttpServerConfig const nowhere { u"s"_qs, u"http://127.0.0.1:1/sse"_qs, McpHttpTransportKind::sse, {} };
        auto refused = QCoro::waitFor(httpMcpTransport(nowhere, loopback()));
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().message.startsWith(u"cannot open MCP SSE stream http://127.0.0.1:1/sse: "_qs))
            << refused.error().message.toStdString();
        for (auto const& request : server.requests()) {
            if (request.path == "/post") {
                EXPECT_EQ(request.query, "s=1");
            }
        }
    }

    // Runs the event loop until the condition holds or the time runs out.
    bool waitUntil(std::function<bool()> const& condition, std::chrono::milliseconds limit = 5s)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > limit.count())
                return false;
            QCoro::waitFor(QCoro::sleepFor(5ms));
        }
        return true;
    }

    McpManagerOptions quickManager() { return McpManagerOptions { loopback(), 40ms, 160ms, 1s }; }

    TEST(McpManager, ConnectsListsAndCalls)
    {
        TestServer server;
        server.route("POST", "/mcp", [](auto const& r) { return answerFor(r, false); });
        server.start();
        McpHttpServerConfig const entry { u"my server!"_qs, QString::fromStdString(server.url("/mcp")),
            McpHttpTransportKind::streamableHttp, {} };
        int changes = 0;
        McpManager manager(
            McpConfig { { entry, McpStdioServerConfig { u"local"_qs, u"cmd"_qs, {}, {} } } }, [&] { ++changes; },
            quickManager());
        manager.start();
        ASSERT_TRUE(waitUntil([&] { return manager.tools().size() == 1; }));
        auto const tool = manager.tools().front();
        EXPECT_EQ(tool->name, u"mcp__my_server___echo"_qs);
        auto called = QCoro::waitFor(tool->execute(Json { { "a", 1 } }, {}, std::nullopt));
        ASSERT_TRUE(called);
        EXPECT_EQ(called->joinedText(), u"{\"name\":\"echo\",\"arguments\":{\"a\":1}}"_qs);

        ASSERT_TRUE(waitUntil([&] {
            auto const states = manager.states();
            return states.size() == 2 && states[1].second.status == McpServerStatus::failed;
        }));
        EXPECT_EQ(manager.states()[1].second.error, u"stdio MCP servers are not supported on this host"_qs);
        auto refused = QCoro::waitFor(manager.callTool(u"local"_qs, u"t"_qs, Json::object()));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().text(),
            u"Bad state: MCP server \"local\" is not connected (stdio MCP servers are not supported on this host). It reconnects automatically — try again shortly."_qs);
        auto unknown = QCoro::waitFor(manager.callTool(u"nobody"_qs, u"t"_qs, Json::object()));
        EXPECT_TRUE(unknown.error().text().contains(u"(still connecting)"_qs));
        EXPECT_GT(changes, 0);

        QCoro::waitFor(manager.dispose());
        EXPECT_TRUE(manager.tools().empty());
    }

    TEST(McpManager, AnEndedSessionIsReconnectedAtOnce)
    {
        TestServer server;
        std::mutex mutex;
        std::vector<test_support::Feed> feeds;
        server.route("GET", "/sse", [&](RecordedRequest const&) {
            std::lock_guard lock(mutex);
            feeds.emplace_back();
            return Response::sse({ "event: endpoint\ndata: /post\n\n" }).live(feeds.back());
        });
        server.route("POST", "/post", [&](RecordedRequest const& r) {
            Json const message = Json::parse(r.body, nullptr, false);
            if (message.contains("id")) {
                std::lock_guard lock(mutex);
                feeds.back().push("data: " + result(message, Json::object()).dump() + "\n\n");
            }
            return Response::fixed(202);
        });
        server.start();
        McpHttpServerConfig const entry { u"s"_qs, QString::fromStdString(server.url("/sse")),
            McpHttpTransportKind::sse, {} };
        std::vector<QString> seen;
        std::unique_ptr<McpManager> manager;
        manager = std::make_unique<McpManager>(
            McpConfig { { entry } },
            [&] {
                auto const state = manager->states().front().second;
                seen.push_back(mcpServerStatusName(state.status) + (state.error ? u": "_qs + *state.error : QString()));
            },
            quickManager());
        manager->start();
        ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
        {
            std::lock_guard lock(mutex);
            feeds.back().close();
        }
        ASSERT_TRUE(waitUntil([&] { return seen.size() == 5; }));
        EXPECT_EQ(seen,
            (std::vector<QString> {
                u"connecting"_qs, u"connected"_qs, u"failed: connection lost"_qs, u"connecting"_qs, u"connected"_qs }));
        QCoro::waitFor(manager->dispose());
    }

    TEST(McpManager, BackoffCountsFromAttemptStart)
    {
        // Nothing listens on port 1, so every attempt fails at once.
        McpHttpServerConfig const entry { u"down"_qs, u"http://127.0.0.1:1/mcp"_qs,
            McpHttpTransportKind::streamableHttp, {} };
        std::vector<qint64> attempts;
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<McpManager> manager;
        manager = std::make_unique<McpManager>(
            McpConfig { { entry } },
            [&] {
                auto const states = manager->states();
                if (!states.empty() && states[0].second.status == McpServerStatus::connecting)
                    attempts.push_back(clock.elapsed());
            },
            quickManager());
        manager->start();
        ASSERT_TRUE(waitUntil([&] { return attempts.size() >= 6; }));
        // 40, 80, 160, then the 160 ms ceiling.
        std::vector<qint64> const expected { 40, 80, 160, 160, 160 };
        for (std::size_t i = 0; i < expected.size(); ++i) {
            qint64 const gap = attempts[i + 1] - attempts[i];
            // Qt's coarse timers may fire up to 5% early; a loaded machine may be late.
            EXPECT_GE(gap, expected[i] * 9 / 10) << "gap " << i;
            EXPECT_LT(gap, expected[i] + 400) << "gap " << i;
        }
        QCoro::waitFor(manager->dispose());
    }

    TEST(McpManager, ApplyConfigReplacesOnlyChangedServers)
    {
        TestServer server;
        server.route("POST", "/mcp", [](auto const& r) { return answerFor(r, false); });
        server.start();
        McpHttpServerConfig const stable { u"stable"_qs, QString::fromStdString(server.url("/mcp")),
            McpHttpTransportKind::streamableHttp, {} };
        McpHttpServerConfig down { u"down"_qs, u"http://127.0.0.1:1/mcp"_qs, McpHttpTransportKind::streamableHttp, {} };
        McpManagerOptions options = quickManager();
        options.initialBackoff = 30s; // the old loop of "down" waits far longer than the test
        options.maxBackoff = 30s;
        McpManager manager(McpConfig { { stable, down } }, {}, options);
        manager.start();
        ASSERT_TRUE(waitUntil([&] {
            auto const states = manager.states();
            return states.size() == 2 && states[0].second.status == McpServerStatus::connected
                && states[1].second.status == McpServerStatus::failed;
        }));
        std::size_t const before = server.request_count();

        down.url = stable.url;
        down.headers = { { u"Authorization"_qs, u"Bearer new"_qs } };
        QCoro::waitFor(manager.applyConfig(McpConfig { { stable, down } }));
        ASSERT_TRUE(waitUntil([&] { return manager.tools().size() == 2; }, 3s))
            << "the new loop starts at once although the old one waits out its back-off";
        std::size_t stableRequests = 0;
        auto const requests = server.requests();
        for (std::size_t i = before; i < requests.size(); ++i)
            if (!requests[i].has_header("authorization"))
                ++stableRequests;
        EXPECT_EQ(stableRequests, 0u) << "the unchanged server is not reconnected";

        QCoro::waitFor(manager.applyConfig(McpConfig { { stable } }));
        EXPECT_EQ(manager.states().size(), 1u);
        EXPECT_EQ(manager.tools().size(), 1u);
        QCoro::waitFor(manager.dispose());
    }

} // namespace
} // namespace tessarin::agent_harness::mcp
