// Realtime of the fake backend: one event stream per connection, topic subscriptions, record
// events under the owner rules, and the OAuth2 sign-in relayed over the stream.

#include "fake_backend.h"

#include "fake_request.h"
#include "tokens.h"

namespace tessarin::fake_backend {

namespace {

    std::string eventText(std::string const& name, Json const& data)
    {
        return "event:" + name + "\ndata:" + data.dump() + "\n\n";
    }

    std::string withQuery(std::string url, std::string const& query)
    {
        return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
    }

    std::string encoded(std::string const& text)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(char(c));
            } else {
                out.push_back('%');
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
        }
        return out;
    }

} // namespace

Response FakeBackend::realtimeConnect()
{
    auto client = std::make_shared<RealtimeClient>();
    client->id = randomId();
    {
        std::lock_guard lock(m_mutex);
        m_realtime.push_back(client);
    }
    return Response::sse({ "id:" + client->id + "\n" + eventText("PB_CONNECT", { { "clientId", client->id } }) })
        .live(client->feed);
}

Response FakeBackend::realtimeSubscribe(Request const& request)
{
    Json const& body = request.body;
    if (!body.is_object() || !body.value("clientId", Json()).is_string())
        return failure(400, "Failed to load the submitted data.");
    Json topics = body.value("subscriptions", Json::array());
    if (!topics.is_array() || std::any_of(topics.begin(), topics.end(), [](Json const& t) { return !t.is_string(); }))
        return failure(400, "Failed to load the submitted data.");
    std::lock_guard lock(m_mutex);
    for (auto const& client : m_realtime) {
        if (client->id != body["clientId"].get<std::string>() || !client->feed.is_open())
            continue;
        // The stream carries what the user of the latest subscription may see.
        client->user = request.user;
        client->topics = topics.get<std::vector<std::string>>();
        return Response::fixed(204);
    }
    return failure(404, "Missing or invalid client id.");
}

void FakeBackend::broadcast(std::string const& collection, std::string const& action, Json const& record)
{
    std::string const id = record.value("id", "");
    Json const data { { "action", action }, { "record", record } };
    for (auto const& client : m_realtime) {
        if (!mayRead(collection, record, client->user))
            continue;
        for (auto const& topic : client->topics) {
            if (topic == collection + "/*" || topic == collection + "/" + id)
                client->feed.push(eventText(topic, data));
        }
    }
    std::erase_if(m_realtime, [](auto const& client) { return !client->feed.is_open(); });
}

Response FakeBackend::oauth2Authorize(Request const& request)
{
    // The provider's page signs the seed's OAuth2 user in at once and sends the browser back.
    std::string redirect = request.param("redirect_uri");
    if (redirect.empty())
        return failure(400, "\"redirect_uri\" is missing.");
    std::string state = "state=" + encoded(request.param("state"));
    if (request.hasParam("error"))
        return Response::redirect(302, withQuery(redirect, "error=" + encoded(request.param("error")) + "&" + state));
    std::string code = randomId();
    m_oauthCodes[code] = { m_oauthUser, "verifier-" + request.param("provider") };
    return Response::redirect(302, withQuery(redirect, "code=" + code + "&" + state));
}

Response FakeBackend::oauth2Redirect(Request const& request)
{
    std::string state = request.param("state");
    Json data { { "state", state } };
    if (request.hasParam("error"))
        data["error"] = request.param("error");
    else
        data["code"] = request.param("code");
    std::lock_guard lock(m_mutex);
    for (auto const& client : m_realtime) {
        bool const listening
            = std::find(client->topics.begin(), client->topics.end(), "@oauth2") != client->topics.end();
        if (client->id == state && listening && client->feed.push(eventText("@oauth2", data)))
            return Response::fixed(200, "The sign-in is finished. You can close this window.\n");
    }
    return Response::fixed(400, "The sign-in could not be handed back to the application.\n");
}

Response FakeBackend::oauth2SignIn(Request const& request)
{
    Json const& body = request.body;
    std::lock_guard lock(m_mutex);
    auto found = m_oauthCodes.find(body.value("code", ""));
    if (found == m_oauthCodes.end() || found->second.second != body.value("codeVerifier", "")
        || found->second.second != "verifier-" + body.value("provider", ""))
        return failure(400, "Failed to authenticate.");
    std::string user = found->second.first;
    m_oauthCodes.erase(found);
    if (Json const* record = userById(user))
        return session(*record);
    return failure(400, "Failed to authenticate.");
}

} // namespace tessarin::fake_backend
