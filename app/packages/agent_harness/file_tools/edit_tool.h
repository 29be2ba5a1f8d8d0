#pragma once

// The `write` and `edit` tools. `write` creates or replaces a whole file; `edit` replaces one
// exact occurrence of a text, or applies a hashline patch bound to the tag of the model's
// last read. Every change of a file, from any chat, runs through the process-wide path lock.

#include "app/packages/agent_harness/agent_tool.h"
#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/hashline/input.h"
#include "app/packages/agent_harness/hashline/snapshots.h"

#include <variant>

namespace tessarin::agent_harness {

AgentToolPtr writeFileTool(ExecutionEnvPtr env);
// The patcher looks tags and seen lines up in `snapshots` (the environment's tool-set store
// when none is given), which the read tool built for the same environment shares.
AgentToolPtr editFileTool(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots = {});

QString editDescription();

// What the misuse policy decided for an edit call's arguments.
struct EditReject {
    QString message;
};
struct EditRunExactMatch {
    QString path;
    QString oldText;
    QString newText;
    std::optional<QString> note;
};
struct EditRunPatch {
    HashlinePatch patch;
    std::optional<QString> note;
};
using EditModePlan = std::variant<EditReject, EditRunExactMatch, EditRunPatch>;

bool exactMatchComplete(
    std::optional<QString> const& path, std::optional<QString> const& oldText, std::optional<QString> const& newText);
EditModePlan resolveEditMode(std::optional<QString> const& path, std::optional<QString> const& oldText,
    std::optional<QString> const& newText, std::optional<QString> const& patch);
// Occurrences without overlaps: each search starts where the previous match ended.
qsizetype countOccurrences(QString const& text, QString const& pattern);

} // namespace tessarin::agent_harness
