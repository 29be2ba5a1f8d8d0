// fake-backend: a loopback stand-in for the records backend, for trying the App's records
// client by hand and from scripts. It serves sign-in by password, session refresh and record
// reads and writes over collections kept in memory, with HS256 session tokens.
//
//   fake-backend [--seed FILE]      prints "port=N" once it listens, then serves until killed
//
// The seed is a JSON object: {"users": [{"id", "email", "password", ...}],
// "collections": {"<name>": [{"id", ...}, ...]}}. Filters are not evaluated yet: a list
// request with a filter is answered with 400 and says so.

#include "tests/support/test_server.h"

#include <nlohmann/json.hpp>
#include <openssl/hmac.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

using tessarin::test_support::RecordedRequest;
using tessarin::test_support::Response;
using tessarin::test_support::TestServer;
using Json = nlohmann::ordered_json;

namespace {

constexpr char const* kSecret = "fake-backend-signing-key";

std::string base64url(std::string const& bytes)
{
    static char const* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    int value = 0, bits = -6;
    for (unsigned char c : bytes) {
        value = (value << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(alphabet[(value >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    if (bits > -6)
        out.push_back(alphabet[((value << 8) >> (bits + 8)) & 0x3F]);
    return out;
}

std::string sign(std::string const& data)
{
    unsigned char mac[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), kSecret, int(std::char_traits<char>::length(kSecret)),
        reinterpret_cast<unsigned char const*>(data.data()), data.size(), mac, &length);
    return base64url(std::string(reinterpret_cast<char*>(mac), length));
}

std::string makeToken(std::string const& user, long long exp)
{
    std::string head = base64url(R"({"alg":"HS256","typ":"JWT"})");
    std::string body = base64url(Json { { "id", user }, { "type", "auth" }, { "exp", exp } }.dump());
    return head + "." + body + "." + sign(head + "." + body);
}

// The user id of a token this server signed and that has not expired; empty otherwise.
std::string userOf(std::string const& token)
{
    auto first = token.find('.');
    auto second = token.find('.', first + 1);
    if (first == std::string::npos || second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        return {};
    if (sign(token.substr(0, second)) != token.substr(second + 1))
        return {};
    std::string payload = token.substr(first + 1, second - first - 1);
    static std::string const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string decoded;
    int value = 0, bits = -8;
    for (char c : payload) {
        auto at = alphabet.find(c);
        if (at == std::string::npos)
            return {};
        value = (value << 6) + int(at);
        bits += 6;
        if (bits >= 0) {
            decoded.push_back(char((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    Json claims = Json::parse(decoded, nullptr, false);
    if (!claims.is_object() || !claims["exp"].is_number_integer())
        return {};
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    if (claims["exp"].get<long long>() <= now.count())
        return {};
    return claims.value("id", "");
}

Response error(int status, std::string const& message)
{
    return Response::json(
        status, Json { { "code", status }, { "message", message }, { "data", Json::object() } }.dump());
}

std::string newId()
{
    static std::mt19937_64 random { std::random_device {}() };
    static char const* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int i = 0; i < 15; ++i)
        id.push_back(letters[random() % 36]);
    return id;
}

class FakeBackend {
public:
    explicit FakeBackend(Json seed)
    {
        Json users = seed.value("users", Json::array());
        for (auto const& user : users)
            m_users.push_back(user);
        Json collections = seed.value("collections", Json::object());
        for (auto const& [name, records] : collections.items())
            for (auto const& record : records)
                m_records[name][record.value("id", newId())] = record;
    }

    void install(TestServer& server)
    {
        m_server = &server;
        server.route("POST", "/api/collections/users/auth-with-password",
            [this](RecordedRequest const& r) { return signIn(r); });
        server.route(
            "POST", "/api/collections/users/auth-refresh", [this](RecordedRequest const& r) { return refresh(r); });
        std::lock_guard lock(m_mutex);
        for (auto const& [name, records] : m_records) {
            routeCollection(name);
            for (auto const& [id, record] : records)
                routeRecord(name, id);
        }
    }

private:
    Json publicUser(Json user) const
    {
        user.erase("password");
        user["collectionId"] = "_pb_users_auth_";
        user["collectionName"] = "users";
        return user;
    }

    Response sessionFor(Json const& user)
    {
        auto exp = std::chrono::duration_cast<std::chrono::seconds>(
            (std::chrono::system_clock::now() + std::chrono::hours(24 * 14)).time_since_epoch());
        return Response::json(200,
            Json { { "token", makeToken(user.value("id", ""), exp.count()) }, { "record", publicUser(user) } }.dump());
    }

    Response signIn(RecordedRequest const& request)
    {
        Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object())
            return error(400, "Failed to authenticate.");
        std::lock_guard lock(m_mutex);
        for (auto const& user : m_users)
            if (user.value("email", "") == body.value("identity", "-")
                && user.value("password", "") == body.value("password", "-"))
                return sessionFor(user);
        return error(400, "Failed to authenticate.");
    }

    Response refresh(RecordedRequest const& request)
    {
        std::string id = userOf(request.header("Authorization"));
        std::lock_guard lock(m_mutex);
        for (auto const& user : m_users)
            if (!id.empty() && user.value("id", "") == id)
                return sessionFor(user);
        return error(401, "The request requires valid record authorization token.");
    }

    void routeCollection(std::string const& name)
    {
        std::string path = "/api/collections/" + name + "/records";
        m_server->route("GET", path, [this, name](RecordedRequest const& r) { return list(name, r); });
        m_server->route("POST", path, [this, name](RecordedRequest const& r) { return create(name, r); });
    }

    void routeRecord(std::string const& name, std::string const& id)
    {
        std::string path = "/api/collections/" + name + "/records/" + id;
        m_server->route("GET", path, [this, name, id](RecordedRequest const&) {
            std::lock_guard lock(m_mutex);
            auto& records = m_records[name];
            return records.contains(id) ? Response::json(200, records[id].dump()) : error(404, "Not found.");
        });
        m_server->route("PATCH", path, [this, name, id](RecordedRequest const& r) {
            Json body = Json::parse(r.body, nullptr, false);
            std::lock_guard lock(m_mutex);
            auto& records = m_records[name];
            if (!records.contains(id))
                return error(404, "Not found.");
            if (!body.is_object())
                return error(400, "Failed to load the submitted data.");
            for (auto const& [key, value] : body.items())
                if (key != "id")
                    records[id][key] = value;
            return Response::json(200, records[id].dump());
        });
        m_server->route("DELETE", path, [this, name, id](RecordedRequest const&) {
            std::lock_guard lock(m_mutex);
            return m_records[name].erase(id) ? Response::fixed(204) : error(404, "Not found.");
        });
    }

    Response list(std::string const& name, RecordedRequest const& request)
    {
        if (request.query.find("filter=") != std::string::npos)
            return error(400, "fake-backend does not evaluate filters yet.");
        std::lock_guard lock(m_mutex);
        Json items = Json::array();
        for (auto const& [id, record] : m_records[name])
            items.push_back(record);
        int total = int(items.size());
        return Response::json(200,
            Json { { "page", 1 }, { "perPage", total }, { "totalItems", total }, { "totalPages", total ? 1 : 0 },
                { "items", items } }
                .dump());
    }

    Response create(std::string const& name, RecordedRequest const& request)
    {
        Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object())
            return error(400, "Failed to load the submitted data.");
        std::string id = newId();
        body["id"] = id;
        body["collectionName"] = name;
        {
            std::lock_guard lock(m_mutex);
            m_records[name][id] = body;
        }
        routeRecord(name, id);
        return Response::json(200, body.dump());
    }

    TestServer* m_server = nullptr;
    std::mutex m_mutex;
    std::vector<Json> m_users;
    std::map<std::string, std::map<std::string, Json>> m_records;
};

} // namespace

int main(int argc, char** argv)
{
    Json seed = Json::object();
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--seed" && i + 1 < argc) {
            std::ifstream in(argv[++i]);
            std::stringstream text;
            text << in.rdbuf();
            seed = Json::parse(text.str(), nullptr, false);
            if (!seed.is_object()) {
                std::cerr << "fake-backend: the seed is not a JSON object\n";
                return 2;
            }
        } else {
            std::cerr << "usage: fake-backend [--seed FILE]\n";
            return 2;
        }
    }
    TestServer server;
    FakeBackend backend(seed);
    backend.install(server);
    server.start();
    std::cout << "port=" << server.port() << std::endl;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int received = 0;
    sigwait(&set, &received);
    server.stop();
    return 0;
}
