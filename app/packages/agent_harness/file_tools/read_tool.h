#pragma once

// The `read` tool: text files of the working environment with line selectors, offset/limit
// windows and hashline numbering; members and folders of ZIP and TAR archives; images
// prepared for the model; database paths (validated, then answered as not supported); and
// the compiled-in skill texts, also through ".pointer" files.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/hashline/snapshots.h"

namespace tessarin::agent_harness {

// Whole-file reads above this size are refused; a text read with a line window streams
// only the lines it needs instead.
inline constexpr qint64 maxWholeReadBytes = 67108864;

// The tool records every hashline read into `snapshots` (the environment's tool-set store
// when none is given), which the edit tool built for the same environment shares.
AgentToolPtr readFileTool(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots = {});

QString readDescription();
// The note for a call that gave both a selector and offset/limit; none otherwise.
std::optional<QString> readWindowCoercionNotice(
    bool hasSelector, std::optional<qint64> limit, std::optional<qint64> offset);

} // namespace tessarin::agent_harness
