#pragma once

// The `bash_job` tool: the model's window onto the background jobs of its run. It lists
// them, tails a job's log and stops a running job. A mistyped id is resolved only when
// exactly one retained job has its number, with a loud note, and stopping never acts on a
// resolved guess.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/shell/shell_job_registry.h"

namespace tessarin::agent_harness {

AgentToolPtr bashJobTool(ShellJobRegistryPtr registry);

// One line per job: "ID: running — LABEL (log: PATH)" or "ID: exited(N) — … — exited AGE".
QString shellJobStatusLine(ShellJobEntry const& entry);

} // namespace tessarin::agent_harness
