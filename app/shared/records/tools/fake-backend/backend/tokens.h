#pragma once

// HS256-signed tokens of the fake backend: session tokens and the one-time tokens of its
// verification and password-reset mails. The signing key is the stand-in's own and signs
// nothing outside it.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tessarin::fake_backend {

using Json = nlohmann::ordered_json;

long long nowSeconds();

// A record id: 15 random letters and digits, as the backend makes them.
std::string randomId();

// A token for `user` of the given kind ("auth", "verification", "passwordReset") that
// expires at `exp` (seconds since the epoch).
std::string makeToken(std::string const& user, std::string const& type, long long exp);

// The claims of a token this backend signed, when its kind is `type` and it has not
// expired; none otherwise.
std::optional<Json> claimsOf(std::string const& token, std::string const& type);

} // namespace tessarin::fake_backend
