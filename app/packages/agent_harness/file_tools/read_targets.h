#pragma once

// The read tool's targets other than plain files: archive members and folders, and
// database paths. Each answers nothing when the argument does not name its kind of target.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/env/execution_env.h"

namespace tessarin::agent_harness {

using TargetOutcome = std::expected<std::optional<ToolExecutionResult>, ToolFailure>;

QCoro::Task<TargetOutcome> tryReadArchive(ExecutionEnvPtr env, QString argument, CancelTokenPtr token);
QCoro::Task<TargetOutcome> tryReadSqlite(ExecutionEnvPtr env, QString argument);

} // namespace tessarin::agent_harness
