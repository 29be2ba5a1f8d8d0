#pragma once

// Typed reads of fields in provider JSON. A field that is absent or null reads as none; a
// field of the wrong type fails the stream, since the answer cannot be trusted any more.
// Texts come back with any lone surrogate half the reader kept.

#include "app/packages/agent_harness/conversation.h"

namespace tessarin::agent_harness {

std::optional<QString> optionalText(Json const& object, char const* key);
std::optional<std::int64_t> optionalInteger(Json const& object, char const* key);
// Non-empty text, or none whatever the value's type.
std::optional<QString> nonEmptyText(Json const& object, char const* key);
Json const* objectField(Json const& object, char const* key);

} // namespace tessarin::agent_harness
