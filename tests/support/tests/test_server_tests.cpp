// The loopback test server seen from a bare socket: what goes over the wire, how it is cut
// and paced, and what the server records.

#include "tests/support/test_server.h"
#include "tests/support/tests/raw_client.h"

#include <functional>
#include <future>
#include <gmock/gmock.h>
#include <memory>
#include <thread>

namespace tessarin::test_support {
namespace {

    using ::testing::ElementsAre;
    using ::testing::HasSubstr;

    constexpr auto patience = std::chrono::milliseconds(5000);

    std::string get(std::string_view path)
    {
        return "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    // Stops the server on another thread and reports whether that finished within three
    // seconds, less than any timeout the server would otherwise wait out (five seconds and
    // more). When it did not, `hang_up` closes the clients so the stop still ends and the test
    // fails instead of hanging.
    bool stops_promptly(TestServer& server, std::function<void()> const& hang_up)
    {
        auto stopped = std::async(std::launch::async, [&] { server.stop(); });
        if (stopped.wait_for(std::chrono::milliseconds(3000)) == std::future_status::ready)
            return true;
        hang_up();
        return false;
    }

    TEST(TestServerFixed, AnswersWithStatusHeadersAndBody)
    {
        TestServer server;
        server.route("GET", "/hello", Response::fixed(201, "hi there").header("X-Trace", "abc"));
        server.route("GET", "/json", Response::json(400, R"({"error":"bad"})"));
        server.start();

        struct Case {
            std::string_view path;
            int status;
            std::string body;
            std::string content_type;
        };
        for (auto const& c : {
                 Case { "/hello", 201, "hi there", "text/plain; charset=utf-8" },
                 Case { "/json", 400, R"({"error":"bad"})", "application/json" },
                 Case { "/nowhere", 404, "no route for GET /nowhere\n", "text/plain; charset=utf-8" },
             }) {
            SCOPED_TRACE(c.path);
            RawClient client(server.port());
            ASSERT_TRUE(client.send(get(c.path)));
            auto const bytes = client.read_until(c.body, patience);
            ASSERT_TRUE(bytes);
            auto const response = split_response(*bytes);
            EXPECT_EQ(response.status, c.status);
            EXPECT_EQ(response.body, c.body);
            EXPECT_EQ(response.header("Content-Length"), std::to_string(c.body.size()));
            EXPECT_EQ(response.header("Content-Type"), c.content_type);
        }

        RawClient client(server.port());
        ASSERT_TRUE(client.send(get("/hello")));
        auto const bytes = client.read_until("hi there", patience);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(split_response(*bytes).header("X-Trace"), "abc");
    }

    TEST(TestServerFixed, ServesSeveralRequestsOnOneConnectionAndLaterRouteWins)
    {
        TestServer server;
        server.route("GET", "/a", Response::fixed(200, "first"));
        server.start();

        RawClient client(server.port());
        ASSERT_TRUE(client.send(get("/a")));
        ASSERT_TRUE(client.read_until("first", patience));

        // Routes may change while the server runs, and the same connection stays usable.
        server.route("GET", "/a", Response::fixed(200, "second"));
        ASSERT_TRUE(client.send(get("/a")));
        ASSERT_TRUE(client.read_until("second", patience));
        EXPECT_EQ(server.request_count(), 2u);
    }

    TEST(TestServerFixed, CompressionAndRangesRequestedByTheClientAreIgnored)
    {
        TestServer server;
        std::string const text(4000, 'x');
        server.route("GET", "/big", Response::json(200, "[\"" + text + "\"]"));
        auto stream = Response::sse({ text.substr(0, 1000), text.substr(1000) });
        stream.header("Content-Type", "text/plain");
        server.route("GET", "/stream", stream);
        server.start();

        RawClient client(server.port());
        auto const ask = [](std::string_view path) {
            return "GET " + std::string(path)
                + " HTTP/1.1\r\nHost: h\r\nAccept-Encoding: gzip, deflate, br\r\nRange: bytes=0-9\r\n\r\n";
        };
        ASSERT_TRUE(client.send(ask("/big")));
        auto const fixed = client.read_until(text + "\"]", patience);
        ASSERT_TRUE(fixed);
        EXPECT_EQ(split_response(*fixed).status, 200);
        EXPECT_EQ(split_response(*fixed).header("Content-Encoding"), "");

        ASSERT_TRUE(client.send(ask("/stream")));
        auto const head = client.read_until("\r\n\r\n", patience);
        ASSERT_TRUE(head);
        auto const response = split_response(*head);
        EXPECT_EQ(response.header("Content-Encoding"), "");
        std::string body = response.body;
        while (!dechunk(body).complete) {
            auto const more = client.read_some(patience);
            ASSERT_TRUE(more && !more->empty());
            body += *more;
        }
        EXPECT_EQ(dechunk(body).payload, text);
        // The record still shows what the client asked for.
        EXPECT_EQ(server.requests().at(0).header("accept-encoding"), "gzip, deflate, br");
    }

    TEST(TestServerRecord, KeepsMethodPathQueryHeadersAndBodyInOrder)
    {
        TestServer server;
        server.route("POST", "/v1/messages", Response::json(200, "{}"));
        server.start();

        RawClient client(server.port());
        std::string const body = R"({"model":"m","stream":true})";
        ASSERT_TRUE(client.send("POST /v1/messages?beta=true&q=a%20b HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "X-Api-Key: secret-1\r\nContent-Type: application/json\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body));
        ASSERT_TRUE(client.read_until("{}", patience));
        ASSERT_TRUE(client.send(get("/missing/path?x=1")));
        ASSERT_TRUE(client.read_until("no route", patience));

        ASSERT_TRUE(server.wait_for_requests(2));
        auto const requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        auto const& post = requests[0];
        EXPECT_EQ(post.method, "POST");
        EXPECT_EQ(post.target, "/v1/messages?beta=true&q=a%20b");
        EXPECT_EQ(post.path, "/v1/messages");
        EXPECT_EQ(post.query, "beta=true&q=a%20b");
        EXPECT_EQ(post.body, body);
        EXPECT_EQ(post.header("x-api-key"), "secret-1");
        EXPECT_EQ(post.header("Content-Type"), "application/json");
        EXPECT_FALSE(post.has_header("REMOTE_ADDR"));
        EXPECT_FALSE(post.has_header("X-Missing"));
        EXPECT_EQ(post.header("X-Missing"), "");

        EXPECT_EQ(requests[1].method, "GET");
        EXPECT_EQ(requests[1].path, "/missing/path");
        EXPECT_EQ(requests[1].query, "x=1");
        EXPECT_EQ(requests[1].body, "");
    }

    TEST(TestServerRecord, WaitingForMoreRequestsThanArrivedTimesOut)
    {
        TestServer server;
        server.start();
        EXPECT_FALSE(server.wait_for_requests(1, std::chrono::milliseconds(50)));

        std::thread sender([&] {
            RawClient client(server.port());
            client.send(get("/late"));
            client.read_until("no route", patience);
        });
        EXPECT_TRUE(server.wait_for_requests(1));
        sender.join();
    }

    TEST(TestServerRecord, HandlerRoutesAnswerFromTheRequest)
    {
        TestServer server;
        int calls = 0;
        server.route("POST", "/rpc", [&](RecordedRequest const& request) {
            ++calls;
            return calls == 1 ? Response::json(429, R"({"retry":true})") : Response::json(200, "echo:" + request.body);
        });
        server.start();

        RawClient client(server.port());
        auto const post = [](std::string_view body) {
            return "POST /rpc HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
                + std::string(body);
        };
        ASSERT_TRUE(client.send(post("one")));
        auto const first = client.read_until(R"({"retry":true})", patience);
        ASSERT_TRUE(first);
        EXPECT_EQ(split_response(*first).status, 429);
        ASSERT_TRUE(client.send(post("two")));
        auto const second = client.read_until("echo:two", patience);
        ASSERT_TRUE(second);
        EXPECT_EQ(split_response(*second).status, 200);

        server.route("GET", "/boom", [](RecordedRequest const&) -> Response { throw std::runtime_error("no luck"); });
        ASSERT_TRUE(client.send(get("/boom")));
        auto const failed = client.read_until("no luck\n", patience);
        ASSERT_TRUE(failed);
        EXPECT_EQ(split_response(*failed).status, 500);
    }

    // The stream is held at a gate after its first piece, so the first piece reaching the
    // client on its own proves each piece is flushed separately.
    TEST(TestServerSse, PiecesCutAnywhereArriveIntactAndInOrder)
    {
        std::string const stream = "event: message_start\ndata: {\"text\":\"h\xC3\xA9llo \xE2\x82\xAC\"}\n\n"
                                   ": comment\n"
                                   "data: second\r\n\r\n";
        struct Case {
            char const* name;
            std::vector<std::size_t> cuts;
        };
        std::vector<std::size_t> every_byte;
        for (std::size_t i = 1; i < stream.size(); ++i)
            every_byte.push_back(i);
        for (auto const& c : {
                 Case { "inside a field name", { 3, 25 } },
                 Case { "inside multi-byte characters", { 33, 39, 41, 42 } },
                 Case { "between CR and LF", { stream.size() - 3 } },
                 Case { "at every byte", every_byte },
             }) {
            SCOPED_TRACE(c.name);
            auto const pieces = split_at(stream, c.cuts);
            ASSERT_GT(pieces.size(), 1u);
            Gate gate;
            TestServer server;
            server.route("POST", "/v1/chat/completions", Response::sse(pieces).stall(gate, 1));
            server.start();

            RawClient client(server.port());
            ASSERT_TRUE(client.send("POST /v1/chat/completions HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n"));
            ASSERT_TRUE(gate.wait_reached());
            auto const head = client.read_until("\r\n\r\n", patience);
            ASSERT_TRUE(head);
            auto const response = split_response(*head);
            EXPECT_EQ(response.status, 200);
            EXPECT_EQ(response.header("Content-Type"), "text/event-stream");
            EXPECT_EQ(response.header("Transfer-Encoding"), "chunked");
            std::string body = response.body;
            while (dechunk(body).payload.size() < pieces[0].size()) {
                auto const more = client.read_some(patience);
                ASSERT_TRUE(more && !more->empty());
                body += *more;
            }
            EXPECT_EQ(dechunk(body).payload, pieces[0]);

            gate.open();
            while (!dechunk(body).complete) {
                auto const more = client.read_some(patience);
                ASSERT_TRUE(more && !more->empty());
                body += *more;
            }
            EXPECT_EQ(dechunk(body).payload, stream);
        }
    }

    TEST(TestServerSse, DelaysAndIdleCommentsPaceTheStream)
    {
        TestServer server;
        auto const gap = std::chrono::milliseconds(40);
        server.route("GET", "/events",
            Response::sse({ "data: a\n\n", "data: b\n\n", "data: c\n\n" })
                .delay_headers(gap)
                .idle_comments(2, gap)
                .delay_pieces(gap));
        server.start();

        RawClient client(server.port());
        auto const started = std::chrono::steady_clock::now();
        ASSERT_TRUE(client.send(get("/events")));
        auto const head = client.read_until("\r\n\r\n", patience);
        ASSERT_TRUE(head);
        EXPECT_GE(std::chrono::steady_clock::now() - started, gap);

        std::string body = split_response(*head).body;
        while (!dechunk(body).complete) {
            auto const more = client.read_some(patience);
            ASSERT_TRUE(more && !more->empty());
            body += *more;
        }
        // Headers, two idle intervals and two gaps between pieces: at least five gaps.
        EXPECT_GE(std::chrono::steady_clock::now() - started, 5 * gap);
        EXPECT_EQ(dechunk(body).payload, ": keep-alive\n: keep-alive\ndata: a\n\ndata: b\n\ndata: c\n\n");
    }

    TEST(TestServerSse, EmptyPiecesDoNotEndTheStream)
    {
        TestServer server;
        server.route("GET", "/events", Response::sse({ "data: a\n", "", "\n", "" }));
        server.start();

        RawClient client(server.port());
        ASSERT_TRUE(client.send(get("/events")));
        auto const bytes = client.read_until("0\r\n\r\n", patience);
        ASSERT_TRUE(bytes);
        auto const body = dechunk(split_response(*bytes).body);
        EXPECT_TRUE(body.complete);
        EXPECT_EQ(body.payload, "data: a\n\n");
    }

    TEST(TestServerStall, HoldsTheClientUntilReleased)
    {
        Gate gate;
        TestServer server;
        server.route("GET", "/slow", Response::fixed(200, "0123456789").stall(gate));
        server.start();

        RawClient client(server.port());
        ASSERT_TRUE(client.send(get("/slow")));
        auto const head = client.read_until("\r\n\r\n", patience);
        ASSERT_TRUE(head);
        EXPECT_EQ(split_response(*head).header("Content-Length"), "10");
        EXPECT_EQ(split_response(*head).body, "");
        ASSERT_TRUE(gate.wait_reached());
        EXPECT_FALSE(client.read_some(std::chrono::milliseconds(100)));

        gate.open();
        EXPECT_TRUE(client.read_until("0123456789", patience));
        EXPECT_TRUE(gate.is_open());
    }

    TEST(TestServerStall, StoppingEndsStallsDelaysAndIdleConnections)
    {
        Gate gate;
        TestServer server;
        server.route("GET", "/stall", Response::sse({ "data: a\n\n", "data: b\n\n" }).stall(gate, 1));
        server.route("GET", "/late", Response::fixed(200, "late").delay_headers(std::chrono::minutes(10)));
        server.route("GET", "/ok", Response::fixed(200, "ok"));
        server.start();

        auto stalled = std::make_unique<RawClient>(server.port());
        ASSERT_TRUE(stalled->send(get("/stall")));
        ASSERT_TRUE(stalled->read_until("data: a\n\n", patience));
        auto delayed = std::make_unique<RawClient>(server.port());
        ASSERT_TRUE(delayed->send(get("/late")));
        auto idle = std::make_unique<RawClient>(server.port());
        ASSERT_TRUE(idle->send(get("/ok")));
        ASSERT_TRUE(idle->read_until("ok", patience));
        auto silent = std::make_unique<RawClient>(server.port());
        ASSERT_TRUE(server.wait_for_requests(3));
        ASSERT_TRUE(gate.wait_reached());

        ASSERT_TRUE(stops_promptly(server, [&] {
            stalled.reset();
            delayed.reset();
            idle.reset();
            silent.reset();
        }));
        EXPECT_FALSE(gate.is_open());
        for (auto* client : { stalled.get(), delayed.get(), idle.get(), silent.get() }) {
            auto const rest = client->read_to_close(patience);
            ASSERT_TRUE(rest);
            EXPECT_THAT(*rest, ::testing::Not(HasSubstr("data: b")));
        }
    }

    TEST(TestServerEarlyClose, TruncatesTheBodyAndClosesTheConnection)
    {
        TestServer server;
        server.route("GET", "/fixed", Response::fixed(200, "0123456789").close_after(4));
        server.route("GET", "/sse", Response::sse({ "data: one\n\n", "data: two\n\n" }).close_after(15));
        server.route("GET", "/whole", Response::fixed(200, "abc").close_after(3));
        server.start();

        {
            RawClient client(server.port());
            ASSERT_TRUE(client.send(get("/fixed")));
            auto const bytes = client.read_to_close(patience);
            ASSERT_TRUE(bytes);
            auto const response = split_response(*bytes);
            EXPECT_EQ(response.header("Content-Length"), "10");
            EXPECT_EQ(response.body, "0123");
        }
        {
            RawClient client(server.port());
            ASSERT_TRUE(client.send(get("/sse")));
            auto const bytes = client.read_to_close(patience);
            ASSERT_TRUE(bytes);
            auto const body = dechunk(split_response(*bytes).body);
            EXPECT_EQ(body.payload, "data: one\n\ndata");
            EXPECT_FALSE(body.complete);
        }
        {
            // Even a body that fits ends with the connection closed, not kept alive.
            RawClient client(server.port());
            ASSERT_TRUE(client.send(get("/whole")));
            auto const bytes = client.read_to_close(patience);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(split_response(*bytes).body, "abc");
        }
    }

    TEST(TestServerRedirect, CarriesLocationForEachStatus)
    {
        TestServer other;
        other.start();
        TestServer server;
        std::vector<std::pair<int, std::string>> const cases {
            { 301, "/moved" },
            { 302, other.url("/found") },
            { 307, "/temporary?keep=1" },
            { 308, other.url("/permanent") },
        };
        for (auto const& [status, location] : cases)
            server.route("POST", "/r" + std::to_string(status), Response::redirect(status, location));
        server.start();

        RawClient client(server.port());
        for (auto const& [status, location] : cases) {
            SCOPED_TRACE(status);
            ASSERT_TRUE(client.send(
                "POST /r" + std::to_string(status) + " HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\n\r\nhi"));
            auto const bytes = client.read_until("\r\n\r\n", patience);
            ASSERT_TRUE(bytes);
            auto const response = split_response(*bytes);
            EXPECT_EQ(response.status, status);
            EXPECT_EQ(response.header("Location"), location);
            EXPECT_EQ(response.header("Content-Length"), "0");
        }
        EXPECT_THROW(Response::redirect(200, "/x"), std::invalid_argument);
    }

    TEST(TestServerSplit, CutsAtTheGivenOffsets)
    {
        EXPECT_THAT(split_at("abcdef", { 1, 3 }), ElementsAre("a", "bc", "def"));
        EXPECT_THAT(split_at("abcdef", { 0, 6 }), ElementsAre("abcdef"));
        EXPECT_THAT(split_at("abcdef", { 2, 2 }), ElementsAre("ab", "cdef"));
        EXPECT_THROW(split_at("abc", { 2, 1 }), std::invalid_argument);
        EXPECT_THROW(split_at("abc", { 4 }), std::invalid_argument);
    }

    TEST(TestServerFeed, PlaysWhatArrivesWhileOpenAndEndsTheBodyOnClose)
    {
        TestServer server;
        Feed feed;
        server.route("GET", "/live", Response::sse({ "data: first\n\n" }).live(feed));
        server.start();

        RawClient client(server.port());
        ASSERT_TRUE(client.send(get("/live")));
        ASSERT_TRUE(client.read_until("first", patience));
        EXPECT_TRUE(feed.is_open());
        EXPECT_TRUE(feed.push("data: later\n\n"));
        ASSERT_TRUE(client.read_until("later", patience));
        feed.close();
        EXPECT_FALSE(feed.push("data: too late\n\n"));
        auto const rest = client.read_until("0\r\n\r\n", patience);
        ASSERT_TRUE(rest);
        EXPECT_THAT(*rest, ::testing::Not(HasSubstr("too late")));
    }

    TEST(TestServerFeed, AClientThatWentAwayEndsTheFeed)
    {
        TestServer server;
        Feed feed;
        server.route("GET", "/live", Response::sse({ "data: hello\n\n" }).live(feed));
        server.start();
        {
            RawClient client(server.port());
            ASSERT_TRUE(client.send(get("/live")));
            ASSERT_TRUE(client.read_until("hello", patience));
        }
        // The server learns of the lost client when it next writes.
        auto const deadline = std::chrono::steady_clock::now() + patience;
        while (feed.is_open() && std::chrono::steady_clock::now() < deadline) {
            feed.push(std::string(64 * 1024, ':') + "\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(feed.is_open());
    }

    TEST(TestServerFallback, AnswersWhatNoRouteMatches)
    {
        TestServer server;
        server.route("GET", "/routed", Response::fixed(200, "routed"));
        server.fallback(
            [](RecordedRequest const& request) { return Response::fixed(200, "fallback " + request.path); });
        server.start();
        for (auto const& [path, body] :
            { std::pair { "/routed", "routed" }, std::pair { "/else", "fallback /else" } }) {
            RawClient client(server.port());
            ASSERT_TRUE(client.send(get(path)));
            auto const bytes = client.read_until(body, patience);
            ASSERT_TRUE(bytes) << path;
            EXPECT_EQ(split_response(*bytes).body, body);
        }
    }

} // namespace
} // namespace tessarin::test_support
