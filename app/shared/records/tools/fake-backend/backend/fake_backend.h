#pragma once

// A loopback stand-in for the records backend and the product's REST API, served by the
// shared test server. It keeps users and collections in memory and answers the subset of
// the backend the App speaks: sign-in by password and through an OAuth2 provider relayed
// over realtime, session refresh, verification and password reset with a mail outbox,
// record reads and writes with filters, sorting, paging and expansion, owner rules,
// realtime subscriptions and files. Scripted answers (see ScriptedRoute) come first, so a
// test can make any path slow, fail or stall.
//
// The seed is a JSON object:
//   {"users": [{"id", "email", "password", "verified", ...}],
//    "collections": {"<name>": [{"id", ...}, ...]},
//    "owners": {"<name>": "<field holding the owner's user id>"},
//    "relations": {"<name>": {"<field>": "<collection it names records of>"}},
//    "files": {"<collection>/<record id>/<file name>": "<content>"},
//    "oauth2": {"providers": ["<name>", ...], "user": "<user id signed in>"},
//    "rest": [<scripted route>, ...]}
//
// Control paths for tests: GET /_fake/token?user=ID&exp=EPOCH mints a session token,
// /_fake/outbox lists the mails sent, /_fake/records/NAME lists a collection without rules,
// /_fake/realtime lists the realtime connections and POST /_fake/realtime/drop ends them.

#include "scripted_routes.h"

#include "tests/support/test_server.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tessarin::fake_backend {

using Json = nlohmann::ordered_json;
using test_support::RecordedRequest;
using test_support::Response;

class FakeBackend {
public:
    // Fails when the seed is not of the form above.
    static std::expected<std::unique_ptr<FakeBackend>, std::string> create(Json const& seed);

    // Scripted answers, matched before the backend's own paths (see scripted_routes.h).
    void setRoutes(std::vector<ScriptedRoute> routes);
    // One JSON line per request goes to `log` (kept open by the caller), credentials redacted.
    void setLog(std::FILE* log);

    // Makes `server` answer every request through this backend.
    void install(test_support::TestServer& server);

    Response answer(RecordedRequest const& request);

private:
    struct Request;
    struct RealtimeClient {
        std::string id;
        test_support::Feed feed;
        std::string user;
        std::vector<std::string> topics;
    };

    FakeBackend() = default;

    Response route(Request const& request);
    Response control(Request const& request);
    Response auth(Request const& request, std::string const& action);
    Response records(Request const& request, std::string const& collection, std::string const& id);
    Response list(Request const& request, std::string const& collection);
    Response createRecord(Request const& request, std::string const& collection);
    Response updateRecord(Request const& request, std::string const& collection, std::string const& id);
    Response file(Request const& request);
    Response realtimeConnect();
    Response realtimeSubscribe(Request const& request);
    Response oauth2Redirect(Request const& request);
    Response oauth2Authorize(Request const& request);
    Response oauth2SignIn(Request const& request);
    Response mail(Request const& request, std::string const& kind);
    Response confirm(Request const& request, std::string const& kind);

    Json const* userById(std::string const& id) const;
    Json const* userByEmail(std::string const& email) const;
    Json publicRecord(std::string const& collection, Json record) const;
    Response session(Json const& user) const;
    bool mayRead(std::string const& collection, Json const& record, std::string const& user) const;
    Json expanded(std::string const& collection, Json record, std::string const& expand, std::string const& user) const;
    void broadcast(std::string const& collection, std::string const& action, Json const& record);
    void writeLog(RecordedRequest const& request);

    mutable std::mutex m_mutex;
    std::map<std::string, std::map<std::string, Json>> m_records; // users too, as "users"
    std::map<std::string, std::string> m_owners;
    Json m_relations = Json::object();
    Json m_files = Json::object();
    std::vector<std::string> m_oauthProviders;
    std::string m_oauthUser;
    std::map<std::string, std::pair<std::string, std::string>> m_oauthCodes; // code -> user, verifier
    std::vector<ScriptedRoute> m_routes;
    std::vector<Json> m_outbox;
    std::set<std::string> m_usedTokens;
    std::vector<std::shared_ptr<RealtimeClient>> m_realtime;
    std::FILE* m_log = nullptr;
};

} // namespace tessarin::fake_backend
