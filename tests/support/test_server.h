#pragma once

// A loopback HTTP/1.1 server for tests. It binds 127.0.0.1 on a free port, answers from its
// own threads and records every request, so a test can script what a remote service says
// (fixed answers, event streams cut at any byte, delays, stalls, redirects, connections that
// drop in the middle of a body) and then check what the client sent.
//
//     TestServer server;
//     server.route("POST", "/v1/messages", Response::sse({ "data: a\n", "\n" }).delay_pieces(5ms));
//     server.start();
//     client.post(server.url("/v1/messages"), ...);
//     ASSERT_TRUE(server.wait_for_requests(1));
//
// It is plain C++ (no Qt), so engine tests can use it as well as App tests.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarin::test_support {

using namespace std::chrono_literals;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A barrier a scripted response waits at, after its headers went out, until the test opens it
// or the server stops. Copies share one state, so the test keeps one copy and the response
// holds another.
class Gate {
public:
    Gate();

    // Releases every response waiting here now and every one that arrives later.
    void open();
    bool is_open() const;

    // Waits until at least `count` responses have reached the gate; false when the time ran
    // out first. A test uses it to know the client has the headers and the stream is stalled.
    bool wait_reached(std::size_t count = 1, std::chrono::milliseconds timeout = 5s) const;
    std::size_t reached_count() const;

    // The server waits here; it returns true once the gate is open and false when `stop`
    // was requested first.
    bool pass(std::stop_token stop) const;

private:
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable_any changed;
        bool open = false;
        std::size_t reached = 0;
    };
    std::shared_ptr<State> m_state;
};

// A body whose pieces are decided while the response is open, for event streams that carry
// what happens later (a backend pushing events to subscribers). The handler keeps one copy
// and pushes; the response holds another and plays what arrives after its scripted pieces,
// until close() ends the body or the client goes away. Copies share one state.
class Feed {
public:
    Feed();

    // Queues bytes for the client; false once the feed is closed or the client went away.
    bool push(std::string bytes);
    // Ends the body normally after what is queued.
    void close();
    // True while the response is playing or waiting to play, and close() was not called.
    bool is_open() const;

    // The server waits here for the next bytes; none once the feed is closed and drained or
    // `stop` was requested.
    std::optional<std::string> next(std::stop_token stop) const;
    // The server marks the feed as ended when the client went away.
    void end() const;

private:
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable_any changed;
        std::vector<std::string> queued;
        bool closed = false;
    };
    std::shared_ptr<State> m_state;
};

enum class Framing {
    ContentLength, // the whole body's length is announced up front
    Chunked, // Transfer-Encoding: chunked, one chunk per piece
};

// What the server answers on one route: a status, headers and a body given as pieces. Each
// piece is written and flushed on its own, so a client sees the body arrive cut exactly where
// the pieces are cut. The builder calls chain: Response::sse(...).delay_pieces(10ms).stall(gate, 1).
//
// After the headers the body plays in this order: the idle comment lines, then the pieces (the
// stall waits before piece number `stall_after`; the delay comes between pieces). With
// `close_after_bytes` set the connection closes once that many body bytes were written, even in
// the middle of a piece and even when the whole body fits. An empty body with a length has
// nothing to stall in or cut: a stream that stalls before its first byte is an sse() one.
struct Response {
    int status = 200;
    HeaderList headers;
    std::string content_type = "text/plain; charset=utf-8";
    std::vector<std::string> pieces;
    Framing framing = Framing::ContentLength;

    std::chrono::milliseconds headers_delay { 0 };
    std::chrono::milliseconds pieces_delay { 0 };
    std::size_t idle_count = 0;
    std::chrono::milliseconds idle_interval { 0 };
    std::string idle_line = ": keep-alive\n";
    std::optional<Gate> stall_gate;
    std::size_t stall_after = 0;
    std::optional<std::size_t> close_after_bytes;
    std::optional<Feed> feed;

    // A complete body with its length announced.
    static Response fixed(int status, std::string body = {}, std::string content_type = "text/plain; charset=utf-8");
    static Response json(int status, std::string body);
    // A Server-Sent Event stream (200, text/event-stream, chunked) whose bytes arrive cut into
    // exactly these pieces.
    static Response sse(std::vector<std::string> pieces);
    // A redirect (301, 302, 303, 307 or 308) to `location`, which may be a path on this server
    // or a full URL on another one.
    static Response redirect(int status, std::string location);

    // Adds a header; "Content-Type" replaces the content type instead of adding a second one.
    Response& header(std::string name, std::string value);
    // Waits this long before sending the status line and headers.
    Response& delay_headers(std::chrono::milliseconds delay);
    // Waits this long before every piece but the first.
    Response& delay_pieces(std::chrono::milliseconds delay);
    // Sends `count` SSE comment lines, one after each `interval`, before the first piece.
    Response& idle_comments(std::size_t count, std::chrono::milliseconds interval);
    // Sends the headers and the first `after_pieces` pieces, then nothing until `gate` opens or
    // the server stops.
    Response& stall(Gate gate, std::size_t after_pieces = 0);
    // Closes the connection after `body_bytes` bytes of the body.
    Response& close_after(std::size_t body_bytes);
    // After the pieces, plays what `feed` receives until it closes (chunked framing).
    Response& live(Feed feed);

    // The body as the client receives it when nothing is cut short.
    std::string body() const;
};

// Cuts `text` at the given byte offsets (ascending, each within the text) into pieces for
// Response::sse; offsets may fall inside a line, a field name or a multi-byte character.
std::vector<std::string> split_at(std::string_view text, std::vector<std::size_t> const& offsets);

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string target; // as sent: the path and the query
    std::string path; // the target before "?", still percent-encoded
    std::string query; // the target after "?", still percent-encoded; empty when there is none
    HeaderList headers; // sorted by name, as the parser keeps them
    std::string body;

    // The first value of a header, compared without case; empty when absent.
    std::string header(std::string_view name) const;
    bool has_header(std::string_view name) const;
};

using Handler = std::function<Response(RecordedRequest const&)>;

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(TestServer const&) = delete;
    TestServer& operator=(TestServer const&) = delete;

    // Routes match the method and the path exactly (the query is ignored); a later route for
    // the same pair replaces the earlier one. Routes may change while the server runs.
    // Requests without a route get 404 and are recorded too.
    void route(std::string method, std::string path, Response response);
    // Answers from a function of the request, for answers that depend on what was sent or
    // that change from one request to the next. It runs on a server thread.
    void route(std::string method, std::string path, Handler handler);
    // Answers every request that matches no route, in place of the 404.
    void fallback(Handler handler);

    // Binds 127.0.0.1 on `port` (0: a free one) and starts answering; throws std::runtime_error
    // when it cannot. A server starts once.
    void start(int port = 0);
    // Stops accepting, ends every stall, delay and open connection, and waits for the server
    // threads. The destructor calls it.
    void stop();

    int port() const;
    std::string origin() const; // "http://127.0.0.1:<port>"
    std::string url(std::string_view path = "/") const;

    std::vector<RecordedRequest> requests() const;
    std::size_t request_count() const;
    // Waits until at least `count` requests were recorded; false when the time ran out first.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout = 5s) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tessarin::test_support
