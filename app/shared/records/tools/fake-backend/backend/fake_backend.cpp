#include "fake_backend.h"

#include "fake_request.h"
#include "tokens.h"

#include <algorithm>

namespace tessarin::fake_backend {

std::string percentDecode(std::string_view text, bool plusIsSpace)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = char(c | 0x20);
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out.push_back(char(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            out.push_back(plusIsSpace && text[i] == '+' ? ' ' : text[i]);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> decodeQuery(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> out;
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (item.empty())
            continue;
        auto eq = item.find('=');
        out.emplace_back(percentDecode(item.substr(0, eq), true),
            eq == std::string_view::npos ? std::string() : percentDecode(item.substr(eq + 1), true));
    }
    return out;
}

std::string FakeBackend::Request::param(std::string const& key) const
{
    for (auto const& [name, value] : query)
        if (name == key)
            return value;
    return {};
}

bool FakeBackend::Request::hasParam(std::string const& key) const
{
    return std::any_of(query.begin(), query.end(), [&](auto const& item) { return item.first == key; });
}

Response failure(int status, std::string const& message, Json data)
{
    return Response::json(status, Json { { "code", status }, { "message", message }, { "data", data } }.dump());
}

namespace {

    std::string bearer(std::string token)
    {
        if (token.starts_with("Bearer ") || token.starts_with("bearer "))
            token.erase(0, 7);
        return token;
    }

    bool isCredentialHeader(std::string name)
    {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        return name == "authorization" || name == "proxy-authorization" || name == "cookie" || name == "x-api-key";
    }

} // namespace

std::expected<std::unique_ptr<FakeBackend>, std::string> FakeBackend::create(Json const& seed)
{
    if (!seed.is_object())
        return std::unexpected("the seed is not a JSON object");
    std::unique_ptr<FakeBackend> backend(new FakeBackend);
    auto listOf = [&](char const* key) { return seed.contains(key) ? seed[key] : Json::array(); };
    auto objectOf = [&](char const* key) { return seed.contains(key) ? seed[key] : Json::object(); };

    Json users = listOf("users");
    if (!users.is_array())
        return std::unexpected("\"users\" must be a list");
    auto& userRecords = backend->m_records["users"];
    for (auto const& user : users) {
        if (!user.is_object() || !user.value("id", Json()).is_string())
            return std::unexpected("every user needs an \"id\" text");
        userRecords[user["id"].get<std::string>()] = user;
    }
    // A user reads and changes only their own record.
    backend->m_owners["users"] = "id";

    Json collections = objectOf("collections");
    if (!collections.is_object())
        return std::unexpected("\"collections\" must be an object");
    for (auto const& [name, records] : collections.items()) {
        if (!records.is_array())
            return std::unexpected("collection \"" + name + "\" must be a list");
        auto& stored = backend->m_records[name];
        for (auto record : records) {
            if (!record.is_object())
                return std::unexpected("collection \"" + name + "\" holds a record that is not an object");
            std::string id = record.value("id", Json()).is_string() ? record["id"].get<std::string>() : randomId();
            record["id"] = id;
            stored[id] = std::move(record);
        }
    }
    Json owners = objectOf("owners");
    if (!owners.is_object())
        return std::unexpected("\"owners\" must be an object");
    for (auto const& [name, field] : owners.items()) {
        if (!field.is_string())
            return std::unexpected("the owner field of \"" + name + "\" must be a text");
        backend->m_owners[name] = field.get<std::string>();
    }
    backend->m_relations = objectOf("relations");
    backend->m_files = objectOf("files");
    if (!backend->m_relations.is_object() || !backend->m_files.is_object())
        return std::unexpected("\"relations\" and \"files\" must be objects");
    Json oauth = objectOf("oauth2");
    if (!oauth.is_object())
        return std::unexpected("\"oauth2\" must be an object");
    for (auto const& provider : oauth.value("providers", Json::array()))
        if (provider.is_string())
            backend->m_oauthProviders.push_back(provider.get<std::string>());
    backend->m_oauthUser = oauth.value("user", userRecords.empty() ? std::string() : userRecords.begin()->first);
    auto rest = scriptedRoutesFrom(listOf("rest"));
    if (!rest)
        return std::unexpected("\"rest\": " + rest.error());
    backend->m_routes = std::move(*rest);
    return backend;
}

void FakeBackend::setRoutes(std::vector<ScriptedRoute> routes)
{
    std::lock_guard lock(m_mutex);
    // Scripted answers come before the seed's REST paths.
    routes.insert(routes.end(), std::make_move_iterator(m_routes.begin()), std::make_move_iterator(m_routes.end()));
    m_routes = std::move(routes);
}

void FakeBackend::setLog(std::FILE* log)
{
    std::lock_guard lock(m_mutex);
    m_log = log;
}

void FakeBackend::install(test_support::TestServer& server)
{
    server.fallback([this](RecordedRequest const& request) { return answer(request); });
}

void FakeBackend::writeLog(RecordedRequest const& request)
{
    Json params = Json::object();
    for (auto const& [key, value] : decodeQuery(request.query)) {
        if (!params.contains(key))
            params[key] = value;
        else if (params[key].is_array())
            params[key].push_back(value);
        else
            params[key] = Json::array({ params[key], value });
    }
    Json headers = Json::object();
    for (auto const& [name, value] : request.headers)
        headers[name] = isCredentialHeader(name) ? std::string("<redacted>") : value;
    Json line { { "method", request.method }, { "path", request.path }, { "query", request.query },
        { "params", params }, { "headers", headers }, { "body", request.body } };
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), m_log);
    std::fflush(m_log);
}

Response FakeBackend::answer(RecordedRequest const& raw)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_log)
            writeLog(raw);
        for (auto& scripted : m_routes) {
            if (!scripted.matches(raw))
                continue;
            if (scripted.times)
                --*scripted.times;
            return scripted.response;
        }
    }
    Request request { raw, {}, decodeQuery(raw.query), {}, Json::parse(raw.body, nullptr, false) };
    std::string_view path = raw.path;
    while (!path.empty()) {
        auto slash = path.find('/', 1);
        request.segments.push_back(
            percentDecode(path.substr(1, slash == std::string_view::npos ? slash : slash - 1), false));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    if (auto claims = claimsOf(bearer(raw.header("Authorization")), "auth"); claims) {
        std::lock_guard lock(m_mutex);
        if (userById((*claims)["id"].get<std::string>()))
            request.user = (*claims)["id"].get<std::string>();
    }
    return route(request);
}

Response FakeBackend::route(Request const& request)
{
    auto const& s = request.segments;
    std::string const& method = request.raw.method;
    if (!s.empty() && s[0] == "_fake")
        return control(request);
    if (s.size() < 2 || s[0] != "api")
        return failure(404, "The requested resource wasn't found.");
    if (s[1] == "realtime" && s.size() == 2)
        return method == "GET" ? realtimeConnect() : realtimeSubscribe(request);
    if (s[1] == "oauth2-redirect" && s.size() == 2)
        return oauth2Redirect(request);
    if (s[1] == "files" && s.size() == 5 && method == "GET")
        return file(request);
    if (s[1] == "collections" && s.size() == 4 && s[3] != "records")
        return auth(request, s[3]);
    if (s[1] == "collections" && s.size() >= 4 && s.size() <= 5 && s[3] == "records")
        return records(request, s[2], s.size() == 5 ? s[4] : std::string());
    return failure(404, "The requested resource wasn't found.");
}

Response FakeBackend::control(Request const& request)
{
    auto const& s = request.segments;
    std::lock_guard lock(m_mutex);
    if (s.size() == 2 && s[1] == "token") {
        long long exp = nowSeconds() + 14 * 24 * 3600;
        if (request.hasParam("exp")) {
            try {
                exp = std::stoll(request.param("exp"));
            } catch (std::exception const&) {
                return failure(400, "\"exp\" must be seconds since the epoch.");
            }
        }
        return Response::json(200, Json { { "token", makeToken(request.param("user"), "auth", exp) } }.dump());
    }
    if (s.size() == 2 && s[1] == "outbox")
        return Response::json(200, Json(m_outbox).dump());
    if (s.size() == 3 && s[1] == "records") {
        Json items = Json::array();
        for (auto const& [id, record] : m_records[s[2]])
            items.push_back(publicRecord(s[2], record));
        return Response::json(200, items.dump());
    }
    if (s.size() == 3 && s[1] == "oauth2" && s[2] == "authorize")
        return oauth2Authorize(request);
    if (s.size() >= 2 && s[1] == "realtime") {
        std::erase_if(m_realtime, [](auto const& client) { return !client->feed.is_open(); });
        if (s.size() == 3 && s[2] == "drop" && request.raw.method == "POST") {
            for (auto const& client : m_realtime)
                client->feed.close();
            int dropped = int(m_realtime.size());
            m_realtime.clear();
            return Response::json(200, Json { { "dropped", dropped } }.dump());
        }
        Json clients = Json::array();
        for (auto const& client : m_realtime)
            clients.push_back(
                { { "clientId", client->id }, { "user", client->user }, { "subscriptions", client->topics } });
        return Response::json(200, clients.dump());
    }
    return failure(404, "No such control path.");
}

Json const* FakeBackend::userById(std::string const& id) const
{
    auto const& users = m_records.at("users");
    auto found = users.find(id);
    return found == users.end() ? nullptr : &found->second;
}

Json const* FakeBackend::userByEmail(std::string const& email) const
{
    for (auto const& [id, user] : m_records.at("users"))
        if (!email.empty() && user.value("email", "") == email)
            return &user;
    return nullptr;
}

Json FakeBackend::publicRecord(std::string const& collection, Json record) const
{
    record.erase("password");
    record["collectionId"] = collection == "users" ? std::string("_pb_users_auth_") : "pbc_" + collection;
    record["collectionName"] = collection;
    return record;
}

Response FakeBackend::session(Json const& user) const
{
    long long exp = nowSeconds() + 14 * 24 * 3600;
    return Response::json(200,
        Json { { "token", makeToken(user["id"].get<std::string>(), "auth", exp) },
            { "record", publicRecord("users", user) } }
            .dump());
}

Response FakeBackend::auth(Request const& request, std::string const& action)
{
    if (request.segments[2] != "users")
        return failure(404, "Missing or invalid auth collection context.");
    std::string const& method = request.raw.method;
    if (action == "auth-methods" && method == "GET") {
        std::lock_guard lock(m_mutex);
        Json providers = Json::array();
        for (auto const& name : m_oauthProviders)
            providers.push_back(
                { { "name", name }, { "displayName", name }, { "state", "" }, { "codeVerifier", "verifier-" + name },
                    { "authURL", request.origin() + "/_fake/oauth2/authorize?provider=" + name + "&redirect_uri=" } });
        return Response::json(200,
            Json { { "password", { { "enabled", true }, { "identityFields", { "email" } } } },
                { "oauth2", { { "enabled", !providers.empty() }, { "providers", providers } } } }
                .dump());
    }
    if (method != "POST")
        return failure(404, "The requested resource wasn't found.");
    if (action == "auth-refresh") {
        std::lock_guard lock(m_mutex);
        if (Json const* user = userById(request.user))
            return session(*user);
        return failure(401, "The request requires valid record authorization token.");
    }
    Json const& body = request.body;
    if (!body.is_object())
        return failure(400, "Failed to load the submitted data.");
    if (action == "auth-with-password") {
        std::lock_guard lock(m_mutex);
        Json const* user = userByEmail(body.value("identity", ""));
        if (user && user->value("password", Json()) == body.value("password", Json("-"))
            && body["password"].is_string())
            return session(*user);
        return failure(400, "Failed to authenticate.");
    }
    if (action == "auth-with-oauth2")
        return oauth2SignIn(request);
    if (action == "request-verification")
        return mail(request, "verification");
    if (action == "request-password-reset")
        return mail(request, "passwordReset");
    if (action == "confirm-verification")
        return confirm(request, "verification");
    if (action == "confirm-password-reset")
        return confirm(request, "passwordReset");
    return failure(404, "The requested resource wasn't found.");
}

Response FakeBackend::mail(Request const& request, std::string const& kind)
{
    std::lock_guard lock(m_mutex);
    // The answer is the same whether or not the address belongs to a user, as the backend
    // does not tell who has an account.
    Json const* user = userByEmail(request.body.value("email", ""));
    if (user && !(kind == "verification" && user->value("verified", false))) {
        std::string token = makeToken((*user)["id"].get<std::string>(), kind, nowSeconds() + 3600);
        m_outbox.push_back({ { "to", (*user)["email"] }, { "kind", kind },
            { "subject", kind == "verification" ? "Verify your email" : "Reset your password" }, { "token", token } });
    }
    return Response::fixed(204);
}

Response FakeBackend::confirm(Request const& request, std::string const& kind)
{
    Json const& body = request.body;
    auto claims = claimsOf(body.value("token", ""), kind);
    std::lock_guard lock(m_mutex);
    Json const* user = claims ? userById((*claims)["id"].get<std::string>()) : nullptr;
    // A mail's token does its job once.
    if (!user || m_usedTokens.contains(body.value("token", "")))
        return failure(400, "Invalid or expired token.", { { "token", { { "code", "validation_invalid_token" } } } });
    Json& stored = m_records["users"][(*user)["id"].get<std::string>()];
    if (kind == "verification") {
        stored["verified"] = true;
        m_usedTokens.insert(body["token"].get<std::string>());
        return Response::fixed(204);
    }
    Json password = body.value("password", Json());
    if (!password.is_string() || password.get<std::string>().size() < 8)
        return failure(400, "Failed to load the submitted data.",
            { { "password", { { "code", "validation_length_out_of_range" } } } });
    if (body.value("passwordConfirm", Json()) != password)
        return failure(400, "Failed to load the submitted data.",
            { { "passwordConfirm", { { "code", "validation_values_mismatch" } } } });
    stored["password"] = password;
    m_usedTokens.insert(body["token"].get<std::string>());
    return Response::fixed(204);
}

} // namespace tessarin::fake_backend
