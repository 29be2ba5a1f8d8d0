#pragma once

// Scripted answers of the fake backend, read from a JSON array. Each entry matches a
// request and says what to answer:
//
//   {"method": "GET", "path": "/api/x" (or a prefix ending in "*"), "bodyContains": "text",
//    "status": 200, "headers": {"Name": "value"}, "body": "text" or any JSON value,
//    "delayMs": 0, "hold": false, "closeMidBody": false,
//    "events": [{"event": "name", "data": "text" or JSON}], "times": N}
//
// Every field but "path" may be left out. "hold" accepts the request and never answers;
// "closeMidBody" cuts the connection halfway through the body; "events" answers an event
// stream; "times" answers that many matching requests and then lets later ones through.

#include "tests/support/test_server.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::fake_backend {

struct ScriptedRoute {
    std::string method; // empty: any
    std::string path;
    bool prefix = false;
    std::string bodyContains;
    test_support::Response response;
    std::optional<int> times;

    bool matches(test_support::RecordedRequest const& request) const;
};

std::expected<std::vector<ScriptedRoute>, std::string> scriptedRoutesFrom(nlohmann::ordered_json const& list);

} // namespace tessarin::fake_backend
