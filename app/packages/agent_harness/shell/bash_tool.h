#pragma once

// The `bash` tool: one shell command in the working folder, its combined output cut to the
// last 2000 lines or 50 KB. Commands the model gave a time-out are retried up to three
// attempts; a long bare foreground sleep is refused; with a job registry, a command still
// running after 30 seconds (or when a steering message arrives) is handed over to a
// background job without being restarted, and `background: true` starts one at once.
// Literal vendor-shaped secrets in the command are masked before it runs.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/shell/shell_job_registry.h"

#include <chrono>

namespace tessarin::agent_harness {

struct BashToolSettings {
    // A command with a registry that is still running after this long becomes a job.
    std::chrono::milliseconds autoBackgroundDelay { 30000 };
    // The pause before a timed-out attempt is retried.
    std::chrono::milliseconds retryPause { 1000 };
    // The token that a steering message cancels; none in this application.
    std::function<CancelTokenPtr()> yieldToken = currentYieldToken;
};

AgentToolPtr shellTool(ExecutionEnvPtr env, ShellJobRegistryPtr registry = nullptr, BashToolSettings settings = {});

} // namespace tessarin::agent_harness
