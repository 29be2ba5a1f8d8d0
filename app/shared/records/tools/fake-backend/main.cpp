// fake-backend: a loopback stand-in for the records backend and the product's REST API, for
// trying the App's clients by hand and from scripts (see backend/fake_backend.h).
//
//   fake-backend [--port N] [--seed FILE] [--routes FILE] [--log FILE]
//
// It prints "port=N" once it listens, then serves until it is interrupted.

#include "backend/fake_backend.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

using tessarin::fake_backend::FakeBackend;
using tessarin::fake_backend::Json;

namespace {

// Seeds and scripts are small hand-written files; far larger ones are refused.
constexpr std::streamsize maxInputBytes = 64 * 1024 * 1024;

std::optional<Json> readJson(char const* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "fake-backend: cannot read " << path << "\n";
        return std::nullopt;
    }
    std::string text(maxInputBytes + 1, '\0');
    in.read(text.data(), maxInputBytes + 1);
    text.resize(std::size_t(in.gcount()));
    if (std::streamsize(text.size()) > maxInputBytes) {
        std::cerr << "fake-backend: " << path << " is too large\n";
        return std::nullopt;
    }
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        std::cerr << "fake-backend: " << path << " is not JSON\n";
        return std::nullopt;
    }
    return json;
}

int usage()
{
    std::cerr << "usage: fake-backend [--port N] [--seed FILE] [--routes FILE] [--log FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Json seed = Json::object();
    std::optional<Json> routes;
    char const* logPath = nullptr;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc)
            return usage();
        char const* value = argv[++i];
        if (option == "--seed") {
            auto json = readJson(value);
            if (!json)
                return 2;
            seed = std::move(*json);
        } else if (option == "--routes") {
            if (!(routes = readJson(value)))
                return 2;
        } else if (option == "--log") {
            logPath = value;
        } else if (option == "--port") {
            try {
                port = std::stoi(value);
            } catch (std::exception const&) {
                return usage();
            }
            if (port < 0 || port > 65535)
                return usage();
        } else {
            return usage();
        }
    }
    auto backend = FakeBackend::create(seed);
    if (!backend) {
        std::cerr << "fake-backend: " << backend.error() << "\n";
        return 2;
    }
    if (routes) {
        auto scripted = tessarin::fake_backend::scriptedRoutesFrom(*routes);
        if (!scripted) {
            std::cerr << "fake-backend: " << scripted.error() << "\n";
            return 2;
        }
        (*backend)->setRoutes(std::move(*scripted));
    }
    std::FILE* log = nullptr;
    if (logPath) {
        // The log holds request bodies, sign-in passwords among them: only the owner reads it.
        int fd = ::open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        log = fd < 0 ? nullptr : ::fdopen(fd, "a");
        if (!log) {
            std::cerr << "fake-backend: cannot write " << logPath << "\n";
            return 2;
        }
        (*backend)->setLog(log);
    }

    // Signals are taken by sigwait below, not by a handler on a server thread.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    tessarin::test_support::TestServer server;
    (*backend)->install(server);
    try {
        server.start(port);
    } catch (std::exception const& error) {
        std::cerr << "fake-backend: " << error.what() << "\n";
        return 1;
    }
    std::cout << "port=" << server.port() << std::endl;
    int received = 0;
    sigwait(&set, &received);
    server.stop();
    if (log)
        std::fclose(log);
    return 0;
}
