#pragma once

// Reading a session token (a JSON Web Token) without checking its signature: only the
// backend can do that; the client wants the expiry to know when the session ends.

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessarin::records {

// The "exp" claim as a local date-time; none when the token has not three parts, the
// payload does not decode to a JSON object, or "exp" is missing, not an integer (nor a text
// of one) or beyond what a date-time can hold. Never fails.
std::optional<QDateTime> jwtExpiry(QString const& token);

// The client's own validity test: three parts and an "exp" (an integer, an integer's text,
// otherwise 0) after `now`; a payload that cannot be decoded makes the token invalid.
bool isTokenValid(QString const& token, QDateTime const& now);

} // namespace tessarin::records
