// fake-provider: the loopback test server as a program, for trying the provider clients by
// hand (with provider-replay or the application). It answers the chat endpoints of both wire
// formats with a scripted answer and logs every request as one JSON line on standard error,
// with credentials masked. It runs until interrupted.
//
//   fake-provider [--sse FILE [--split 10,20,...] [--delay-ms N] [--idle-comments COUNT:MS]
//                  [--stall-after PIECES] [--close-after BYTES]]
//                 [--status N --body TEXT [--content-type TYPE]]
//                 [--redirect STATUS:LOCATION] [--headers-delay-ms N] [--models FILE]
//                 [--header 'NAME: VALUE']... [--serve-dir DIR] [--stall PATH]... [--help]

#include "tests/support/test_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

using tessarin::test_support::Response;
using tessarin::test_support::TestServer;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

constexpr char const* kUsage
    = "usage: fake-provider [--sse FILE [--split A,B,...] [--delay-ms N] [--idle-comments COUNT:MS]\n"
      "                     [--stall-after PIECES] [--close-after BYTES]]\n"
      "                     [--status N --body TEXT [--content-type TYPE]]\n"
      "                     [--redirect STATUS:LOCATION] [--headers-delay-ms N] [--models FILE]\n"
      "                     [--header 'NAME: VALUE']... [--serve-dir DIR] [--stall PATH]... [--help]\n"
      "\n"
      "Answers POST /v1/chat/completions, /chat/completions and /v1/messages with the chosen answer\n"
      "(by default a short OpenAI-format stream) and, with --models, GET /v1/models and /models with\n"
      "that file. Prints its origin (http://127.0.0.1:PORT) and runs until interrupted.\n"
      "\n"
      "  --sse FILE              stream this event-stream file\n"
      "  --split A,B,...         send the file in pieces cut at these byte offsets\n"
      "  --delay-ms N            wait N ms before each piece\n"
      "  --idle-comments C:MS    send C keep-alive comments MS ms apart before the pieces\n"
      "  --stall-after PIECES    stop sending after that many pieces\n"
      "  --close-after BYTES     close the connection after that many body bytes\n"
      "  --status N --body TEXT  answer with this status and body (--content-type, default JSON)\n"
      "  --redirect S:LOCATION   answer with a redirect\n"
      "  --headers-delay-ms N    wait N ms before the status line\n"
      "  --header 'NAME: VALUE'  add a response header to the answer (repeatable), for example\n"
      "                          Retry-After or the rate-limit headers of a 429\n"
      "  --serve-dir DIR         answer other GET and POST requests with the files below DIR\n"
      "                          (index.html for a folder; content type from the extension; a\n"
      "                          NAME.headers file beside a file holds 'Status: N' and\n"
      "                          'Name: value' lines for its answer)\n"
      "  --stall PATH            answer GET PATH with its headers, then nothing (repeatable)\n"
      "  --help                  print this text\n";

[[noreturn]] void usage(std::string const& problem)
{
    std::cerr << "fake-provider: " << problem << "\n" << kUsage;
    std::exit(2);
}

std::string readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        usage("cannot read " + path);
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, std::size_t(in.gcount()));
        if (text.size() > kMaxFileBytes)
            usage(path + " is larger than 64 MiB");
    }
    return text;
}

long number(std::string const& text, std::string const& option)
{
    try {
        std::size_t used = 0;
        long const value = std::stol(text, &used);
        if (used != text.size() || value < 0)
            throw std::invalid_argument(text);
        return value;
    } catch (std::exception const&) {
        usage(option + " needs a non-negative number");
    }
}

std::pair<long, std::string> pair(std::string const& text, std::string const& option)
{
    auto const colon = text.find(':');
    if (colon == std::string::npos)
        usage(option + " needs the form A:B");
    return { number(text.substr(0, colon), option), text.substr(colon + 1) };
}

bool isSecretHeader(std::string name)
{
    for (auto& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name == "authorization" || name == "x-api-key" || name == "cookie" || name == "proxy-authorization";
}

std::string maskedQuery(std::string const& query)
{
    // Query values may be keys; only the parameter names are logged.
    std::string out;
    std::stringstream in(query);
    std::string item;
    while (std::getline(in, item, '&')) {
        if (!out.empty())
            out += '&';
        out += item.substr(0, item.find('=')) + "=***";
    }
    return out;
}

std::string contentTypeOf(std::filesystem::path const& file)
{
    static std::vector<std::pair<std::string, std::string>> const types { { ".html", "text/html; charset=utf-8" },
        { ".htm", "text/html; charset=utf-8" }, { ".txt", "text/plain; charset=utf-8" },
        { ".md", "text/markdown; charset=utf-8" }, { ".json", "application/json" }, { ".xml", "application/xml" },
        { ".csv", "text/csv" }, { ".pdf", "application/pdf" }, { ".png", "image/png" }, { ".jpg", "image/jpeg" } };
    std::string const extension = file.extension().string();
    for (auto const& [suffix, type] : types)
        if (extension == suffix)
            return type;
    return "application/octet-stream";
}

// A file below `root` for a request path, or a 404. Paths that climb out of the folder (by
// "..", or through a link) are not served.
Response serveFile(std::filesystem::path const& root, std::string const& requestPath)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path wanted = fs::weakly_canonical(root / fs::path(requestPath).relative_path(), error);
    if (!error && fs::is_directory(wanted, error))
        wanted /= "index.html";
    auto const [end, _] = std::mismatch(root.begin(), root.end(), wanted.begin(), wanted.end());
    if (error || end != root.end() || !fs::is_regular_file(wanted, error)
        || fs::file_size(wanted, error) > kMaxFileBytes)
        return Response::fixed(404, "not found");
    std::ifstream in(wanted, std::ios::binary);
    std::string const content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Response response = Response::fixed(200, content, contentTypeOf(wanted));
    std::ifstream headers(wanted.string() + ".headers");
    std::string line;
    while (std::getline(headers, line)) {
        auto const colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string const name = line.substr(0, colon);
        std::string value = line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos
                ? line.size()
                : line.find_first_not_of(' ', colon + 1));
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        if (name == "Status") {
            try {
                response.status = std::stoi(value);
            } catch (std::exception const&) {
            }
        } else {
            response.header(name, value);
        }
    }
    return response;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> const args(argv + 1, argv + argc);
    Response answer
        = Response::sse({ "data: {\"id\":\"fake\",\"choices\":[{\"delta\":{\"content\":\"Hello from fake-provider\"},"
                          "\"finish_reason\":\"stop\"}]}\n\n",
            "data: [DONE]\n\n" });
    std::string sse;
    std::vector<std::size_t> splits;
    std::optional<std::string> models;
    std::optional<int> status;
    std::optional<std::string> body;
    std::optional<std::string> contentType;
    std::optional<std::pair<int, std::string>> redirect;
    std::vector<std::pair<std::string, std::string>> extraHeaders;
    std::optional<std::filesystem::path> serveDir;
    std::vector<std::string> stalled;
    // Timing and cutting apply to whatever answer the options chose, in any order.
    std::vector<std::function<void(Response&)>> shaping;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto const& option = args[i];
        auto value = [&]() -> std::string const& {
            if (i + 1 >= args.size())
                usage(option + " needs a value");
            return args[++i];
        };
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (option == "--header") {
            auto const& text = value();
            auto const colon = text.find(':');
            auto const trim = [](std::string t) {
                auto const first = t.find_first_not_of(" \t");
                auto const last = t.find_last_not_of(" \t");
                return first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
            };
            std::string const name = colon == std::string::npos ? std::string() : trim(text.substr(0, colon));
            bool const valid = !name.empty() && name.find_first_of(" \t\r\n") == std::string::npos
                && text.find_first_of("\r\n") == std::string::npos;
            if (!valid)
                usage("--header needs the form 'Name: value' on one line");
            extraHeaders.emplace_back(name, trim(text.substr(colon + 1)));
        } else if (option == "--sse") {
            sse = readFile(value());
            answer = Response::sse({ sse });
        } else if (option == "--split") {
            std::stringstream in(value());
            std::string item;
            while (std::getline(in, item, ','))
                splits.push_back(std::size_t(number(item, option)));
        } else if (option == "--delay-ms") {
            shaping.push_back(
                [ms = number(value(), option)](Response& r) { r.delay_pieces(std::chrono::milliseconds(ms)); });
        } else if (option == "--headers-delay-ms") {
            shaping.push_back(
                [ms = number(value(), option)](Response& r) { r.delay_headers(std::chrono::milliseconds(ms)); });
        } else if (option == "--idle-comments") {
            auto const [count, ms] = pair(value(), option);
            shaping.push_back([count, ms = number(ms, option)](
                                  Response& r) { r.idle_comments(std::size_t(count), std::chrono::milliseconds(ms)); });
        } else if (option == "--stall-after") {
            shaping.push_back([n = number(value(), option)](
                                  Response& r) { r.stall(tessarin::test_support::Gate(), std::size_t(n)); });
        } else if (option == "--close-after") {
            shaping.push_back([n = number(value(), option)](Response& r) { r.close_after(std::size_t(n)); });
        } else if (option == "--status") {
            status = int(number(value(), option));
        } else if (option == "--body") {
            body = value();
        } else if (option == "--content-type") {
            contentType = value();
        } else if (option == "--redirect") {
            auto const [code, location] = pair(value(), option);
            redirect = { int(code), location };
        } else if (option == "--serve-dir") {
            std::error_code error;
            serveDir = std::filesystem::canonical(value(), error);
            if (error || !std::filesystem::is_directory(*serveDir))
                usage("--serve-dir needs a folder");
        } else if (option == "--stall") {
            stalled.push_back(value());
        } else if (option == "--models") {
            models = readFile(value());
        } else {
            usage("unknown option " + option);
        }
    }
    if (redirect) {
        answer = Response::redirect(redirect->first, redirect->second);
    } else if (status || body) {
        answer = Response::fixed(
            status.value_or(200), body.value_or(std::string()), contentType.value_or("application/json"));
    } else if (contentType) {
        answer.header("Content-Type", *contentType);
    }
    if (!splits.empty()) {
        if (sse.empty())
            usage("--split needs --sse");
        for (auto s : splits) {
            if (s == 0 || s >= sse.size())
                usage("--split offsets must fall inside the file");
        }
        std::sort(splits.begin(), splits.end());
        splits.erase(std::unique(splits.begin(), splits.end()), splits.end());
        answer.pieces = tessarin::test_support::split_at(sse, splits);
    }
    for (auto const& shape : shaping)
        shape(answer);
    for (auto const& [name, headerValue] : extraHeaders)
        answer.header(name, headerValue);

    // Signals are taken synchronously below, so block them before the server threads start.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    TestServer server;
    std::mutex logMutex;
    auto logged = [&](Response response) {
        return [&logMutex, response](tessarin::test_support::RecordedRequest const& request) {
            nlohmann::ordered_json line;
            line["method"] = request.method;
            line["path"] = request.path;
            if (!request.query.empty())
                line["query"] = maskedQuery(request.query);
            nlohmann::ordered_json headers = nlohmann::ordered_json::object();
            for (auto const& [name, value] : request.headers)
                headers[name] = isSecretHeader(name) ? std::string("***") : value;
            line["headers"] = headers;
            line["bodyBytes"] = request.body.size();
            std::lock_guard lock(logMutex);
            std::cerr << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
            return response;
        };
    };
    for (char const* path : { "/v1/chat/completions", "/chat/completions", "/v1/messages" })
        server.route("POST", path, logged(answer));
    if (models) {
        for (char const* path : { "/v1/models", "/models" })
            server.route("GET", path, logged(Response::json(200, *models)));
    }
    for (auto const& path : stalled) {
        // The headers, then silence until the server stops.
        Response silent = Response::fixed(200, "", "text/html; charset=utf-8");
        silent.pieces = { "never sent" };
        silent.framing = tessarin::test_support::Framing::Chunked;
        server.route("GET", path, logged(silent.stall(tessarin::test_support::Gate(), 0)));
    }
    if (serveDir) {
        server.fallback([&logMutex, root = *serveDir](tessarin::test_support::RecordedRequest const& request) {
            {
                std::lock_guard lock(logMutex);
                std::cerr << nlohmann::ordered_json { { "method", request.method }, { "path", request.path } }.dump(
                    -1, ' ', false, nlohmann::json::error_handler_t::replace)
                          << std::endl;
            }
            // Form posts (a search page, say) get the file as a GET would.
            if (request.method != "GET" && request.method != "POST")
                return Response::fixed(405, "method not allowed");
            return serveFile(root, request.path);
        });
    }
    try {
        server.start();
    } catch (std::exception const& e) {
        std::cerr << "fake-provider: " << e.what() << "\n";
        return 1;
    }
    std::cout << server.origin() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
