#include "scripted_routes.h"

#include <chrono>

namespace tessarin::fake_backend {

using Json = nlohmann::ordered_json;
using test_support::Response;

bool ScriptedRoute::matches(test_support::RecordedRequest const& request) const
{
    if (times && *times <= 0)
        return false;
    if (!method.empty() && method != request.method)
        return false;
    if (prefix ? !request.path.starts_with(path) : request.path != path)
        return false;
    return bodyContains.empty() || request.body.find(bodyContains) != std::string::npos;
}

namespace {

    std::string textOf(Json const& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

    std::expected<ScriptedRoute, std::string> routeFrom(Json const& entry)
    {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string())
            return std::unexpected("every route needs a \"path\" text");
        ScriptedRoute route;
        route.method = entry.value("method", "");
        route.path = entry["path"].get<std::string>();
        if (route.path.ends_with('*')) {
            route.prefix = true;
            route.path.pop_back();
        }
        route.bodyContains = entry.value("bodyContains", "");
        if (entry.contains("times")) {
            if (!entry["times"].is_number_integer())
                return std::unexpected("\"times\" must be a whole number");
            route.times = entry["times"].get<int>();
        }
        int status = entry.value("status", 200);
        if (status < 100 || status > 599)
            return std::unexpected("\"status\" must be an HTTP status");

        Response& response = route.response;
        if (entry.contains("events")) {
            if (!entry["events"].is_array())
                return std::unexpected("\"events\" must be a list");
            std::vector<std::string> pieces;
            for (auto const& event : entry["events"]) {
                if (!event.is_object())
                    return std::unexpected("every event must be an object");
                std::string piece;
                if (event.contains("event"))
                    piece += "event: " + textOf(event["event"]) + "\n";
                piece += "data: " + textOf(event.value("data", Json(""))) + "\n\n";
                pieces.push_back(std::move(piece));
            }
            response = Response::sse(std::move(pieces));
            response.status = status;
        } else if (!entry.contains("body")) {
            response = Response::fixed(status);
        } else if (entry["body"].is_string()) {
            response = Response::fixed(status, entry["body"].get<std::string>());
        } else {
            response = Response::json(status, entry["body"].dump());
        }
        if (entry.contains("headers")) {
            if (!entry["headers"].is_object())
                return std::unexpected("\"headers\" must be an object");
            for (auto const& [name, value] : entry["headers"].items())
                response.header(name, textOf(value));
        }
        if (int delay = entry.value("delayMs", 0); delay > 0)
            response.delay_headers(std::chrono::milliseconds(delay));
        // Held for a day: the server's stop ends the wait, so nothing outlives the program.
        if (entry.value("hold", false))
            response.delay_headers(std::chrono::hours(24));
        if (entry.value("closeMidBody", false))
            response.close_after(response.body().size() / 2);
        return route;
    }

} // namespace

std::expected<std::vector<ScriptedRoute>, std::string> scriptedRoutesFrom(Json const& list)
{
    if (!list.is_array())
        return std::unexpected("the routes must be a JSON list");
    std::vector<ScriptedRoute> routes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto route = routeFrom(list[i]);
        if (!route)
            return std::unexpected("route " + std::to_string(i + 1) + ": " + route.error());
        routes.push_back(std::move(*route));
    }
    return routes;
}

} // namespace tessarin::fake_backend
