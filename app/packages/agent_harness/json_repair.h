#pragma once

// Parsing of the slightly malformed JSON that models and gateways emit.

#include "app/packages/agent_harness/conversation.h"
#include "app/packages/agent_harness/json_text.h"

#include <QString>

namespace tessarin::agent_harness {

// Escapes raw control characters and lone backslashes inside strings; never adds or
// removes quotes, brackets or commas.
QString repairJson(QStringView text);
// Never fails: anything that is not (repairable into) a JSON object gives the empty object.
Json parseStreamingJson(QStringView text);
// Fails with FormatError when even the repaired text is not JSON.
Json parseJsonWithRepair(QStringView text, LoneSurrogates lone = LoneSurrogates::Replace);
// Strict parse of outside JSON with a nesting limit; FormatError, with line and column, on
// failure.
Json parseJsonStrict(QStringView text, LoneSurrogates lone = LoneSurrogates::Replace);
Json parseJsonStrict(QByteArrayView utf8);

} // namespace tessarin::agent_harness
