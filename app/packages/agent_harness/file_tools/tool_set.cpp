#include "app/packages/agent_harness/file_tools/tool_set.h"

#include "app/packages/agent_harness/file_tools/edit_tool.h"
#include "app/packages/agent_harness/file_tools/ls_tool.h"
#include "app/packages/agent_harness/file_tools/read_tool.h"

#include <map>

namespace tessarin::agent_harness {

std::shared_ptr<HashlineSnapshotStore> toolSetSnapshots(ExecutionEnvPtr const& env)
{
    struct Entry {
        std::weak_ptr<ExecutionEnv> env; // tells a reused address from the environment it was made for
        std::weak_ptr<HashlineSnapshotStore> snapshots;
    };
    // Tools are built on the event-loop thread only.
    static std::map<ExecutionEnv const*, Entry> stores;
    std::erase_if(
        stores, [](auto const& item) { return item.second.env.expired() || item.second.snapshots.expired(); });
    auto& entry = stores[env.get()];
    if (auto held = entry.snapshots.lock())
        return held;
    auto made = std::make_shared<HashlineSnapshotStore>();
    entry = Entry { env, made };
    return made;
}

FileToolSet fileToolSet(ExecutionEnvPtr env)
{
    auto snapshots = toolSetSnapshots(env);
    return FileToolSet { snapshots, readFileTool(env, snapshots), listDirTool(env), writeFileTool(env),
        editFileTool(env, snapshots) };
}

} // namespace tessarin::agent_harness
