#pragma once

// The file tools built together over one execution environment. The read tool and the edit
// tool of one environment share one hashline snapshot store, so that the edit tool's
// patcher sees what the read tool displayed; builders that pass only the environment reach
// that store through it.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/hashline/snapshots.h"

namespace tessarin::agent_harness {

// The store of the environment's tool set: made on first use, and kept as long as a tool
// built with it (or another holder) lives.
std::shared_ptr<HashlineSnapshotStore> toolSetSnapshots(ExecutionEnvPtr const& env);

struct FileToolSet {
    std::shared_ptr<HashlineSnapshotStore> snapshots;
    AgentToolPtr read;
    AgentToolPtr ls;
    AgentToolPtr write;
    AgentToolPtr edit;
};
FileToolSet fileToolSet(ExecutionEnvPtr env);

} // namespace tessarin::agent_harness
