// The loopback test server: cpp-httplib parses requests and writes responses, while this file
// owns the connections so that stopping the server can end every one of them at once.

#include "tests/support/test_server.h"

#include "tests/support/socket_stream.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <list>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tessarin::test_support {

namespace {

    constexpr auto read_timeout = std::chrono::milliseconds(10'000);
    constexpr auto write_timeout = std::chrono::milliseconds(10'000);

    // Headers the parser adds to a request on its own; they were not sent by the client.
    bool added_by_parser(std::string const& name)
    {
        return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
    }

    // The request headers exactly as the client sent them, captured before the server removes
    // the ones that would change the scripted bytes. The handler runs on the same thread as
    // the parser, right after.
    thread_local HeaderList t_arrived_headers;

    // One thread per connection, so any number of stalled streams can be open at once, joined
    // when the server stops.
    class ThreadPerConnection final : public httplib::TaskQueue {
    public:
        void enqueue(std::function<void()> task) override
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_workers, [](Worker& worker) {
                if (!worker.finished->load())
                    return false;
                worker.thread.join();
                return true;
            });
            auto finished = std::make_shared<std::atomic<bool>>(false);
            m_workers.push_back({ std::thread([task = std::move(task), finished] {
                                     task();
                                     finished->store(true);
                                 }),
                finished });
        }

        void shutdown() override
        {
            std::list<Worker> workers;
            {
                std::lock_guard lock(m_mutex);
                workers.swap(m_workers);
            }
            for (auto& worker : workers)
                worker.thread.join();
        }

    private:
        struct Worker {
            std::thread thread;
            std::shared_ptr<std::atomic<bool>> finished;
        };
        std::mutex m_mutex;
        std::list<Worker> m_workers;
    };

    // cpp-httplib's server with our own connection loop: its keep-alive wait cannot be
    // interrupted, ours ends as soon as the connection is shut down. The accept loop calls
    // process_and_close_socket() virtually for every connection, which is the hook we take.
    class LoopbackServer final : public httplib::Server {
    public:
        LoopbackServer()
        {
            new_task_queue = [] { return new ThreadPerConnection; };
            // The parser's default also sets SO_REUSEPORT, with which a second server would
            // share a port given to it instead of failing to bind.
            set_socket_options([](socket_t socket) {
                int yes = 1;
                ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            });
        }

        // Shuts down every open connection and refuses the ones accepted from now on, which
        // wakes any read, write or wait on them.
        void close_connections()
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            for (int socket : m_open)
                ::shutdown(socket, SHUT_RDWR);
        }

    private:
        bool process_and_close_socket(socket_t socket) override
        {
            {
                std::lock_guard lock(m_mutex);
                if (m_closing) {
                    ::close(socket);
                    return false;
                }
                m_open.insert(socket);
            }
            // Each piece of a scripted body must leave at once, not wait for the next one.
            int on = 1;
            ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

            SocketStream stream(socket, read_timeout, write_timeout);
            bool ok = true;
            while (ok && stream.wait_for_request()) {
                bool closed = false;
                ok = process_request(stream, false, closed, [](httplib::Request& request) {
                    t_arrived_headers.clear();
                    for (auto const& [name, value] : request.headers) {
                        if (!added_by_parser(name))
                            t_arrived_headers.emplace_back(name, value);
                    }
                    // The scripted bytes go out as written: no compression a client may ask
                    // for, and no byte ranges cut out of them.
                    request.headers.erase("Accept-Encoding");
                    request.ranges.clear();
                });
                if (closed)
                    break;
            }

            {
                std::lock_guard lock(m_mutex);
                m_open.erase(socket);
            }
            ::shutdown(socket, SHUT_RDWR);
            ::close(socket);
            return ok;
        }

        std::mutex m_mutex;
        std::set<int> m_open;
        bool m_closing = false;
    };

    std::string method_path_key(std::string const& method, std::string const& path) { return method + ' ' + path; }

} // namespace

class TestServer::Impl {
public:
    void route(std::string const& method, std::string const& path, Handler handler)
    {
        std::lock_guard lock(m_mutex);
        m_routes[method_path_key(method, path)] = std::move(handler);
    }

    void fallback(Handler handler)
    {
        std::lock_guard lock(m_mutex);
        m_fallback = std::move(handler);
    }

    void start(int port)
    {
        if (m_started)
            throw std::runtime_error("the test server starts only once");
        m_started = true;
        auto handle
            = [this](httplib::Request const& request, httplib::Response& response) { answer(request, response); };
        // Every request reaches answer(), which looks the route up itself, so requests without
        // a route are recorded and answered like the others.
        m_http.Get(".*", handle);
        m_http.Post(".*", handle);
        m_http.Put(".*", handle);
        m_http.Patch(".*", handle);
        m_http.Delete(".*", handle);
        m_http.Options(".*", handle);
        m_port = port > 0 ? (m_http.bind_to_port("127.0.0.1", port) ? port : -1) : m_http.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("the test server could not bind a port on 127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // The listening socket already queues connections; waiting for the accept loop makes
        // an early stop() reliable, because stopping an accept loop that has not begun yet
        // would be lost.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_http.is_running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                stop();
                throw std::runtime_error("the test server's accept loop did not start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        // Connections close first, so a response woken by the stop below finds its socket shut
        // and cannot send anything more.
        m_http.close_connections();
        m_stop.request_stop();
        m_http.stop();
        m_thread.join();
    }

    int port() const { return m_port; }

    std::vector<RecordedRequest> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    std::size_t request_count() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests.size();
    }

    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const
    {
        std::unique_lock lock(m_mutex);
        return m_recorded.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
    }

private:
    void answer(httplib::Request const& request, httplib::Response& out)
    {
        auto recorded = record(request);
        Handler handler;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(recorded);
            auto found = m_routes.find(method_path_key(recorded.method, recorded.path));
            if (found != m_routes.end())
                handler = found->second;
            else
                handler = m_fallback;
        }
        m_recorded.notify_all();

        auto scripted = std::make_shared<Response>(respond(handler, recorded));
        if (!pause(scripted->headers_delay))
            return;

        out.status = scripted->status;
        for (auto const& [name, value] : scripted->headers)
            out.set_header(name, value);

        if (scripted->framing == Framing::Chunked) {
            out.set_chunked_content_provider(scripted->content_type, [this, scripted](size_t, httplib::DataSink& sink) {
                if (!play(*scripted, sink))
                    return false;
                sink.done();
                return true;
            });
            return;
        }
        auto const length = scripted->body().size();
        if (length == 0) {
            // The parser's length-announcing writer needs at least one byte.
            out.set_content(std::string(), scripted->content_type);
            return;
        }
        out.set_content_provider(
            length, scripted->content_type, [this, scripted](size_t offset, size_t, httplib::DataSink& sink) {
                // The whole body goes out in the first call; a later call means it was cut.
                return offset == 0 && play(*scripted, sink);
            });
    }

    static Response respond(Handler const& handler, RecordedRequest const& recorded)
    {
        if (!handler)
            return Response::fixed(404, "no route for " + recorded.method + " " + recorded.path + "\n");
        // A test's handler that throws fails that request loudly instead of ending the process
        // from a server thread.
        try {
            return handler(recorded);
        } catch (std::exception const& error) {
            return Response::fixed(500, std::string("the route's handler threw: ") + error.what() + "\n");
        } catch (...) {
            return Response::fixed(500, "the route's handler threw\n");
        }
    }

    // Writes the body of `scripted`; false when the connection must close instead of the
    // response ending normally.
    bool play(Response const& scripted, httplib::DataSink& sink)
    {
        auto budget = scripted.close_after_bytes.value_or(std::numeric_limits<std::size_t>::max());
        auto emit = [&](std::string_view bytes) {
            auto const count = std::min(bytes.size(), budget);
            // No empty writes: the chunked writer takes one as the end of the body.
            if (count > 0 && !sink.write(bytes.data(), count))
                return false;
            budget -= count;
            return count == bytes.size();
        };
        auto stall_here = [&](std::size_t position) {
            return scripted.stall_gate && std::min(scripted.stall_after, scripted.pieces.size()) == position;
        };

        for (std::size_t i = 0; i < scripted.idle_count; ++i) {
            if (!pause(scripted.idle_interval) || !emit(scripted.idle_line))
                return false;
        }
        for (std::size_t i = 0; i < scripted.pieces.size(); ++i) {
            if (stall_here(i) && !scripted.stall_gate->pass(m_stop.get_token()))
                return false;
            if (i > 0 && !pause(scripted.pieces_delay))
                return false;
            if (!emit(scripted.pieces[i]))
                return false;
        }
        if (stall_here(scripted.pieces.size()) && !scripted.stall_gate->pass(m_stop.get_token()))
            return false;
        if (scripted.feed) {
            // The feed ends with the response however it ends, so its owner stops pushing.
            struct EndFeed {
                Feed const& feed;
                ~EndFeed() { feed.end(); }
            } end_feed { *scripted.feed };
            while (auto bytes = scripted.feed->next(m_stop.get_token())) {
                if (!emit(*bytes))
                    return false;
            }
            if (m_stop.stop_requested())
                return false;
        }
        return !scripted.close_after_bytes.has_value();
    }

    // Sleeps for `delay` unless the server stops first; false when it stopped.
    bool pause(std::chrono::milliseconds delay)
    {
        if (delay > std::chrono::milliseconds::zero()) {
            std::unique_lock lock(m_pause_mutex);
            m_pause.wait_for(lock, m_stop.get_token(), delay, [] { return false; });
        }
        return !m_stop.stop_requested();
    }

    static RecordedRequest record(httplib::Request const& request)
    {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.target = request.target;
        auto const question = recorded.target.find('?');
        recorded.path = recorded.target.substr(0, question);
        if (question != std::string::npos)
            recorded.query = recorded.target.substr(question + 1);
        recorded.headers = std::move(t_arrived_headers);
        t_arrived_headers.clear();
        recorded.body = request.body;
        return recorded;
    }

    LoopbackServer m_http;
    std::thread m_thread;
    std::stop_source m_stop;
    std::mutex m_pause_mutex;
    std::condition_variable_any m_pause;
    int m_port = 0;
    bool m_started = false;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_recorded;
    std::map<std::string, Handler> m_routes;
    Handler m_fallback;
    std::vector<RecordedRequest> m_requests;
};

TestServer::TestServer()
    : m_impl(std::make_unique<Impl>())
{
}

TestServer::~TestServer() { stop(); }

void TestServer::route(std::string method, std::string path, Response response)
{
    m_impl->route(method, path, [response = std::move(response)](RecordedRequest const&) { return response; });
}

void TestServer::route(std::string method, std::string path, Handler handler)
{
    m_impl->route(method, path, std::move(handler));
}

void TestServer::fallback(Handler handler) { m_impl->fallback(std::move(handler)); }

void TestServer::start(int port) { m_impl->start(port); }

void TestServer::stop() { m_impl->stop(); }

int TestServer::port() const { return m_impl->port(); }

std::string TestServer::origin() const { return "http://127.0.0.1:" + std::to_string(port()); }

std::string TestServer::url(std::string_view path) const { return origin() + std::string(path); }

std::vector<RecordedRequest> TestServer::requests() const { return m_impl->requests(); }

std::size_t TestServer::request_count() const { return m_impl->request_count(); }

bool TestServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const
{
    return m_impl->wait_for_requests(count, timeout);
}

} // namespace tessarin::test_support
