#pragma once

// The `ls` tool: one folder of the working environment listed for the model, names sorted
// without regard to letter case, folders marked with "/", at most a given number of entries
// and 50 KB of output.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/env/execution_env.h"

namespace tessarin::agent_harness {

inline constexpr qint64 defaultListLimit = 500;

AgentToolPtr listDirTool(ExecutionEnvPtr env);

} // namespace tessarin::agent_harness
