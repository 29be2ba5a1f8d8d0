#pragma once

// Lenient checking of a tool call's arguments against the tool's parameter schema. Only a
// small subset of JSON Schema counts ("type", "properties", "required", "default", "enum",
// "items"); values that can be turned into the declared type are, defaults are filled in,
// undeclared arguments pass through, and every problem of one call is reported in a single
// message that quotes what the model sent.

#include "app/packages/agent_harness/agent/harness_errors.h"
#include "app/packages/agent_harness/conversation.h"

#include <expected>

namespace tessarin::agent_harness {

// The validated (and coerced) arguments as a new object, or a validation failure whose
// message lists every problem in schema order. The input is left unchanged.
std::expected<Json, ToolFailure> validateToolArguments(
    Json const& arguments, Json const& schema, QString const& toolName);

// JSON as compact text (no spaces). Texts cut by UTF-16 units may hold broken sequences;
// those are replaced rather than failing the whole dump.
QString compactJson(Json const& value);

} // namespace tessarin::agent_harness
