// fake-mcp: a loopback MCP server for trying the MCP client by hand and from the probe's
// shell tests. It answers initialize, tools/list (paged on request) and tools/call (the call's
// name and arguments come back as text) over streamable HTTP, streamable HTTP with
// event-stream bodies, or a GET event stream with POSTs beside it. Prints its origin
// (http://127.0.0.1:PORT) and runs until interrupted.

#include "tests/support/test_server.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using tessarin::test_support::Feed;
using tessarin::test_support::Gate;
using tessarin::test_support::RecordedRequest;
using tessarin::test_support::Response;
using tessarin::test_support::TestServer;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

constexpr char const* kUsage
    = "usage: fake-mcp [--port N] [--bind 127.0.0.1] [--mode streamable|streamable-sse|sse]\n"
      "                [--session-id ID] [--pages N] [--tools FILE] [--fail 500|hang|drop]\n"
      "                [--endpoint URL] [--ping-before-answer] [--log FILE] [--help]\n"
      "\n"
      "  --mode            streamable (POST /mcp, JSON answers; the default), streamable-sse\n"
      "                    (POST /mcp, event-stream answers) or sse (GET /sse, POST /messages)\n"
      "  --session-id ID   hand out this session id with the initialize answer\n"
      "  --pages N         split the tool list into N pages\n"
      "  --tools FILE      the tools as a JSON array (default: one tool, echo)\n"
      "  --fail KIND       answer every POST with HTTP 500, never, or by dropping the connection\n"
      "  --endpoint URL    the data of the SSE endpoint event (default /messages)\n"
      "  --ping-before-answer  send a ping request before each answer\n"
      "  --log FILE        one JSON line per request: method, path, headers, body\n";

struct Options {
    int port = 0;
    std::string mode = "streamable";
    std::string sessionId;
    int pages = 1;
    Json tools = Json::parse(R"([{"name":"echo","description":"Echoes its arguments.",
        "inputSchema":{"type":"object","properties":{"text":{"type":"string"}}}}])");
    std::string fail;
    std::string endpoint = "/messages";
    bool endpointGiven = false;
    bool ping = false;
    std::string log;
};

std::mutex logMutex;

void logRequest(Options const& options, RecordedRequest const& request)
{
    if (options.log.empty())
        return;
    Json headers = Json::object();
    for (auto const& [name, value] : request.headers)
        headers[name] = value;
    Json const line { { "method", request.method }, { "path", request.target }, { "headers", headers },
        { "body", request.body } };
    std::lock_guard lock(logMutex);
    std::ofstream(options.log, std::ios::app) << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// The answer to one message, or null for notifications.
Json answer(Options const& options, Json const& message)
{
    if (!message.is_object() || !message.contains("id") || !message.contains("method"))
        return nullptr;
    Json result = Json::object();
    std::string const method = message["method"].is_string() ? message["method"].get<std::string>() : "";
    if (method == "initialize") {
        result = Json { { "protocolVersion", "2025-06-18" }, { "capabilities", Json { { "tools", Json::object() } } },
            { "serverInfo", Json { { "name", "fake-mcp" }, { "version", "1.0" } } } };
    } else if (method == "tools/list") {
        Json const params = message.value("params", Json::object());
        int page = 0;
        if (params.is_object() && params.contains("cursor") && params["cursor"].is_string())
            page = std::atoi(params["cursor"].get<std::string>().c_str() + 5);
        int const pages = std::max(options.pages, 1);
        std::size_t const per = (options.tools.size() + pages - 1) / pages;
        Json list = Json::array();
        for (std::size_t i = page * per; i < std::min(options.tools.size(), (page + 1) * per); ++i)
            list.push_back(options.tools[i]);
        result = Json { { "tools", list } };
        if (page + 1 < pages)
            result["nextCursor"] = "page-" + std::to_string(page + 1);
    } else if (method == "tools/call") {
        Json const params = message.value("params", Json::object());
        std::string const text
            = params.value("name", std::string()) + " " + params.value("arguments", Json::object()).dump();
        result = Json { { "content", Json::array({ Json { { "type", "text" }, { "text", text } } }) } };
    } else {
        return Json { { "jsonrpc", "2.0" }, { "id", message["id"] },
            { "error", Json { { "code", -32601 }, { "message", "Method not found: " + method } } } };
    }
    return Json { { "jsonrpc", "2.0" }, { "id", message["id"] }, { "result", result } };
}

std::string ping() { return Json { { "jsonrpc", "2.0" }, { "id", "ping-1" }, { "method", "ping" } }.dump(); }

std::optional<Response> failure(Options const& options)
{
    if (options.fail == "500")
        return Response::fixed(500, "failing on purpose");
    if (options.fail == "hang")
        return Response::sse({}).stall(Gate {}, 0);
    if (options.fail == "drop")
        return Response::fixed(200, std::string(64, ' '), "application/json").close_after(0);
    return std::nullopt;
}

Response streamable(Options const& options, RecordedRequest const& request)
{
    logRequest(options, request);
    if (auto failed = failure(options))
        return *failed;
    Json const message = Json::parse(request.body, nullptr, false);
    Json const reply = answer(options, message);
    if (reply.is_null())
        return Response::fixed(202);
    Response response = Response::json(200, reply.dump());
    if (options.mode == "streamable-sse") {
        std::vector<std::string> pieces;
        if (options.ping)
            pieces.push_back("data: " + ping() + "\n\n");
        pieces.push_back("event: message\ndata: " + reply.dump() + "\n\n");
        response = Response::sse(pieces);
    }
    if (!options.sessionId.empty())
        response.header("Mcp-Session-Id", options.sessionId);
    return response;
}

volatile std::sig_atomic_t stopping = 0;

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string const& option = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << option << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return args[++i];
        };
        if (option == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (option == "--port") {
            options.port = std::atoi(value().c_str());
        } else if (option == "--bind") {
            // The test server listens on the loopback address only.
            if (value() != "127.0.0.1") {
                std::cerr << "fake-mcp: only 127.0.0.1 can be bound\n";
                return 2;
            }
        } else if (option == "--mode") {
            options.mode = value();
            if (options.mode != "streamable" && options.mode != "streamable-sse" && options.mode != "sse") {
                std::cerr << kUsage;
                return 2;
            }
        } else if (option == "--session-id") {
            options.sessionId = value();
        } else if (option == "--pages") {
            options.pages = std::max(1, std::atoi(value().c_str()));
        } else if (option == "--tools") {
            std::ifstream file(value());
            std::stringstream text;
            text << file.rdbuf();
            options.tools = Json::parse(text.str(), nullptr, false);
            if (!options.tools.is_array()) {
                std::cerr << "fake-mcp: --tools needs a file with a JSON array\n";
                return 2;
            }
        } else if (option == "--fail") {
            options.fail = value();
            if (options.fail != "500" && options.fail != "hang" && options.fail != "drop") {
                std::cerr << kUsage;
                return 2;
            }
        } else if (option == "--endpoint") {
            options.endpoint = value();
            options.endpointGiven = true;
        } else if (option == "--ping-before-answer") {
            options.ping = true;
        } else if (option == "--log") {
            options.log = value();
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }

    TestServer server;
    // One live feed per event stream; a POST names its stream by the session in its query
    // (the default endpoint carries it), else every open stream hears the answer.
    std::mutex feedsMutex;
    std::vector<Feed> feeds;
    if (options.mode == "sse") {
        server.route("GET", "/sse", [&](RecordedRequest const& request) {
            logRequest(options, request);
            if (auto failed = failure(options))
                return *failed;
            std::lock_guard lock(feedsMutex);
            feeds.emplace_back();
            std::string endpoint = options.endpoint;
            if (!options.endpointGiven)
                endpoint += "?session=" + std::to_string(feeds.size() - 1);
            return Response::sse({ "event: endpoint\ndata: " + endpoint + "\n\n" }).live(feeds.back());
        });
        server.fallback([&](RecordedRequest const& request) {
            logRequest(options, request);
            if (request.method != "POST")
                return Response::fixed(404);
            Json const reply = answer(options, Json::parse(request.body, nullptr, false));
            if (reply.is_null())
                return Response::fixed(202);
            std::lock_guard lock(feedsMutex);
            std::vector<Feed*> targets;
            if (request.query.starts_with("session=")) {
                std::size_t const index = std::strtoul(request.query.c_str() + 8, nullptr, 10);
                if (index < feeds.size())
                    targets.push_back(&feeds[index]);
            } else {
                for (auto& feed : feeds)
                    targets.push_back(&feed);
            }
            for (auto* feed : targets) {
                if (options.ping)
                    feed->push("data: " + ping() + "\n\n");
                feed->push("data: " + reply.dump() + "\n\n");
            }
            return Response::fixed(202);
        });
    } else {
        server.route("POST", "/mcp", [&](RecordedRequest const& request) { return streamable(options, request); });
    }
    try {
        server.start(options.port);
    } catch (std::exception const& e) {
        std::cerr << "fake-mcp: " << e.what() << '\n';
        return 1;
    }
    std::cout << server.origin() << std::endl;
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    while (!stopping)
        std::this_thread::sleep_for(50ms);
    {
        std::lock_guard lock(feedsMutex);
        for (auto& feed : feeds)
            feed.close();
    }
    return 0;
}
