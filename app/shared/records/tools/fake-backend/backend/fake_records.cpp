// Record reads and writes of the fake backend: lists with filter, sort, paging and
// expansion, single records, owner rules, and files.

#include "fake_backend.h"

#include "fake_request.h"
#include "record_filter.h"
#include "tokens.h"

#include <algorithm>

namespace tessarin::fake_backend {

namespace {

    constexpr int maxPerPage = 1000;

    std::vector<std::string> splitList(std::string const& text)
    {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start <= text.size()) {
            auto comma = text.find(',', start);
            std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            if (!item.empty())
                out.push_back(item);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return out;
    }

    // Orders two field values as the backend's database would: numbers by value, the rest
    // by their text, missing values first.
    int compareValues(Json const& a, Json const& b)
    {
        if (a.is_number() && b.is_number())
            return a.get<double>() < b.get<double>() ? -1 : a.get<double>() > b.get<double>() ? 1 : 0;
        auto text = [](Json const& v) {
            return v.is_null() ? std::string() : v.is_string() ? v.get<std::string>() : v.dump();
        };
        return text(a).compare(text(b));
    }

    std::optional<int> intParam(std::string const& text, int fallback)
    {
        if (text.empty())
            return fallback;
        try {
            std::size_t used = 0;
            int value = std::stoi(text, &used);
            return used == text.size() ? std::optional<int>(value) : std::nullopt;
        } catch (std::exception const&) {
            return std::nullopt;
        }
    }

    std::string isoNow()
    {
        std::time_t now = std::time(nullptr);
        std::tm utc {};
        gmtime_r(&now, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S.000Z", &utc);
        return text;
    }

} // namespace

bool FakeBackend::mayRead(std::string const& collection, Json const& record, std::string const& user) const
{
    auto owner = m_owners.find(collection);
    if (owner == m_owners.end())
        return true;
    if (user.empty())
        return false;
    Json value = record.value(owner->second, Json());
    if (value.is_array())
        return std::find(value.begin(), value.end(), Json(user)) != value.end();
    return value == Json(user);
}

Json FakeBackend::expanded(
    std::string const& collection, Json record, std::string const& expand, std::string const& user) const
{
    Json relations = m_relations.value(collection, Json::object());
    Json expansions = Json::object();
    for (auto const& field : splitList(expand)) {
        std::string target = relations.is_object() ? relations.value(field, "") : std::string();
        auto stored = m_records.find(target);
        if (target.empty() || stored == m_records.end() || !record.contains(field))
            continue;
        auto lookup = [&](Json const& id) -> Json {
            if (!id.is_string())
                return nullptr;
            auto found = stored->second.find(id.get<std::string>());
            if (found == stored->second.end() || !mayRead(target, found->second, user))
                return nullptr;
            return publicRecord(target, found->second);
        };
        if (record[field].is_array()) {
            Json list = Json::array();
            for (auto const& id : record[field])
                if (Json one = lookup(id); !one.is_null())
                    list.push_back(std::move(one));
            expansions[field] = std::move(list);
        } else if (Json one = lookup(record[field]); !one.is_null()) {
            expansions[field] = std::move(one);
        }
    }
    if (!expansions.empty())
        record["expand"] = std::move(expansions);
    return record;
}

Response FakeBackend::records(Request const& request, std::string const& collection, std::string const& id)
{
    std::string const& method = request.raw.method;
    {
        std::lock_guard lock(m_mutex);
        if (!m_records.contains(collection))
            return failure(404, "Missing collection context.");
    }
    if (id.empty()) {
        if (method == "GET")
            return list(request, collection);
        if (method == "POST")
            return createRecord(request, collection);
        return failure(405, "Method not allowed.");
    }
    if (method == "PATCH")
        return updateRecord(request, collection, id);
    std::unique_lock lock(m_mutex);
    auto& stored = m_records[collection];
    auto found = stored.find(id);
    // A record the user may not see answers as if it did not exist.
    if (found == stored.end() || !mayRead(collection, found->second, request.user))
        return failure(404, "The requested resource wasn't found.");
    if (method == "GET")
        return Response::json(200,
            expanded(collection, publicRecord(collection, found->second), request.param("expand"), request.user)
                .dump());
    if (method == "DELETE") {
        Json gone = publicRecord(collection, found->second);
        stored.erase(found);
        broadcast(collection, "delete", gone);
        return Response::fixed(204);
    }
    return failure(405, "Method not allowed.");
}

Response FakeBackend::list(Request const& request, std::string const& collection)
{
    auto page = intParam(request.param("page"), 1);
    auto perPage = intParam(request.param("perPage"), 30);
    if (!page || !perPage)
        return failure(400, "Something went wrong while processing your request. Invalid page parameters.");
    int const pageNumber = std::max(1, *page);
    int const size = std::clamp(*perPage, 1, maxPerPage);
    std::optional<RecordFilter> filter;
    if (std::string text = request.param("filter"); !text.empty()) {
        auto parsed = RecordFilter::parse(text);
        if (!parsed)
            return failure(400, "Something went wrong while processing your request. " + parsed.error());
        filter = std::move(*parsed);
    }

    std::lock_guard lock(m_mutex);
    // The user may have deleted their own record since the request arrived.
    Json const* me = userById(request.user);
    Json auth = me ? *me : Json(nullptr);
    std::vector<Json> matched;
    for (auto const& [id, record] : m_records[collection])
        if (mayRead(collection, record, request.user) && (!filter || filter->matches(record, auth)))
            matched.push_back(record);
    std::vector<std::string> sortKeys = splitList(request.param("sort"));
    std::stable_sort(matched.begin(), matched.end(), [&](Json const& a, Json const& b) {
        for (auto key : sortKeys) {
            bool descending = key.starts_with('-');
            if (descending || key.starts_with('+'))
                key.erase(0, 1);
            int order = compareValues(a.value(key, Json()), b.value(key, Json()));
            if (order != 0)
                return descending ? order > 0 : order < 0;
        }
        return false;
    });

    Json items = Json::array();
    std::size_t const first = std::size_t(pageNumber - 1) * std::size_t(size);
    for (std::size_t i = first; i < matched.size() && i < first + std::size_t(size); ++i)
        items.push_back(
            expanded(collection, publicRecord(collection, matched[i]), request.param("expand"), request.user));
    bool const skipTotal = request.param("skipTotal") == "1" || request.param("skipTotal") == "true";
    int const total = int(matched.size());
    return Response::json(200,
        Json { { "page", pageNumber }, { "perPage", size }, { "totalItems", skipTotal ? -1 : total },
            { "totalPages", skipTotal ? -1 : (total + size - 1) / size }, { "items", items } }
            .dump());
}

Response FakeBackend::createRecord(Request const& request, std::string const& collection)
{
    Json record = request.body;
    if (!record.is_object())
        return failure(400, "Failed to load the submitted data.");
    std::lock_guard lock(m_mutex);
    if (collection == "users") {
        Json password = record.value("password", Json());
        if (!password.is_string() || password.get<std::string>().size() < 8
            || record.value("passwordConfirm", Json()) != password || !record.value("email", Json()).is_string()
            || userByEmail(record["email"].get<std::string>()))
            return failure(400, "Failed to create record.");
        record.erase("passwordConfirm");
        record["verified"] = false;
    } else if (auto owner = m_owners.find(collection); owner != m_owners.end()) {
        // A record is created only by its owner, for themselves.
        if (request.user.empty())
            return failure(400, "Failed to create record.");
        if (!record.contains(owner->second))
            record[owner->second] = request.user;
        if (!mayRead(collection, record, request.user))
            return failure(400, "Failed to create record.");
    }
    std::string id = record.value("id", Json()).is_string() ? record["id"].get<std::string>() : randomId();
    if (m_records[collection].contains(id))
        return failure(400, "Failed to create record.", { { "id", { { "code", "validation_not_unique" } } } });
    record["id"] = id;
    record["created"] = record["updated"] = isoNow();
    m_records[collection][id] = record;
    Json answer = publicRecord(collection, record);
    broadcast(collection, "create", answer);
    return Response::json(200, answer.dump());
}

Response FakeBackend::updateRecord(Request const& request, std::string const& collection, std::string const& id)
{
    std::lock_guard lock(m_mutex);
    auto& stored = m_records[collection];
    auto found = stored.find(id);
    if (found == stored.end() || !mayRead(collection, found->second, request.user))
        return failure(404, "The requested resource wasn't found.");
    if (!request.body.is_object())
        return failure(400, "Failed to load the submitted data.");
    Json changed = found->second;
    for (auto const& [key, value] : request.body.items())
        // Passwords change through a reset and addresses are verified through a mail.
        if (key != "id" && key != "password" && key != "passwordConfirm" && key != "verified")
            changed[key] = value;
    // Nobody hands a record over to another owner.
    if (!mayRead(collection, changed, request.user))
        return failure(400, "Failed to update record.");
    changed["updated"] = isoNow();
    found->second = changed;
    Json answer = publicRecord(collection, changed);
    broadcast(collection, "update", answer);
    return Response::json(200, answer.dump());
}

Response FakeBackend::file(Request const& request)
{
    auto const& s = request.segments;
    std::lock_guard lock(m_mutex);
    auto collection = m_records.find(s[2]);
    if (collection == m_records.end()) {
        // Files name their collection by id or by name.
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            if ("pbc_" + it->first == s[2] || (it->first == "users" && s[2] == "_pb_users_auth_"))
                collection = it;
    }
    std::string key = (collection == m_records.end() ? s[2] : collection->first) + "/" + s[3] + "/" + s[4];
    if (collection == m_records.end() || !collection->second.contains(s[3]) || !m_files.contains(key))
        return failure(404, "The requested resource wasn't found.");
    Json const& record = collection->second.at(s[3]);
    if (!mayRead(collection->first, record, request.user)) {
        // Protected files are read with a file token in the query.
        auto claims = claimsOf(request.param("token"), "auth");
        if (!claims || !mayRead(collection->first, record, (*claims)["id"].get<std::string>()))
            return failure(404, "The requested resource wasn't found.");
    }
    Json const& content = m_files[key];
    return Response::fixed(
        200, content.is_string() ? content.get<std::string>() : content.dump(), "application/octet-stream");
}

} // namespace tessarin::fake_backend
