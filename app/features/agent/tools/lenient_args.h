#pragma once

// Lenient readers of tool arguments: models send numbers as texts and texts as numbers, so a
// text argument takes any value's text form and an integer argument accepts integers, other
// numbers (truncated) and texts that parse as integers.

#include "app/platform/values/json.h"

#include <QString>
#include <optional>

namespace tessarin::agent_tools {

// Absent or null: none; a text unchanged; anything else its compact JSON text.
std::optional<QString> asString(values::Json const& args, char const* key);
// Absent, null or unreadable: none.
std::optional<qint64> asInt(values::Json const& args, char const* key);

} // namespace tessarin::agent_tools
