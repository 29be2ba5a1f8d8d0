#pragma once

// Reading the validated arguments of the file tools: texts, and numbers whose integral part
// is used.

#include "app/packages/agent_harness/agent/harness_errors.h"
#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/conversation.h"

#include <QString>
#include <optional>

namespace tessarin::agent_harness {

std::optional<QString> textArgument(Json const& args, char const* key);
std::optional<qint64> integerArgument(Json const& args, char const* key);
bool flagArgument(Json const& args, char const* key);

// The result with the notice appended as a block of its own: a line feed and the notice.
ToolExecutionResult withNotice(ToolExecutionResult result, std::optional<QString> const& notice);

// The cancellation failure when the token is cancelled, else none.
std::optional<ToolFailure> cancellationOf(CancelTokenPtr const& token);

} // namespace tessarin::agent_harness
