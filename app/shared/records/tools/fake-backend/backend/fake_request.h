#pragma once

// A request as the fake backend's handlers read it: decoded path segments and query values,
// the signed-in user and the JSON body.

#include "fake_backend.h"

#include <string>
#include <vector>

namespace tessarin::fake_backend {

struct FakeBackend::Request {
    RecordedRequest const& raw;
    std::vector<std::string> segments; // the path split at "/", each percent-decoded
    std::vector<std::pair<std::string, std::string>> query; // decoded, in order
    std::string user; // the id of the signed-in user; empty for a guest
    Json body; // discarded when the body is not JSON

    std::string param(std::string const& key) const;
    bool hasParam(std::string const& key) const;
    std::string origin() const { return "http://" + raw.header("Host"); }
};

std::string percentDecode(std::string_view text, bool plusIsSpace);
std::vector<std::pair<std::string, std::string>> decodeQuery(std::string_view query);

// The backend's error answer: {"code", "message", "data"}.
Response failure(int status, std::string const& message, Json data = Json::object());

} // namespace tessarin::fake_backend
