#pragma once

// The assistant's tool shape: a described tool with an executor and the approval it needs.
// The tool registry builds these; wrappers (versioning, for one) copy the description and
// put their own executor around the tool's.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/conversation.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace tessarin::agent_harness {

enum class ApprovalTier { read, write, exec };

// The outcome of one tool call.
struct ToolExecutionResult {
    ContentList content;
    bool isError = false;
};

// Progress reports of a running tool (partial results).
using ToolProgress = std::function<void(ToolExecutionResult const&)>;
// Runs a tool: the argument map, the cancellation token and an optional progress callback.
// Errors meant for the model are thrown.
using ToolExecutor = std::function<QCoro::Task<ToolExecutionResult>(
    Json args, CancelTokenPtr token, std::optional<ToolProgress> progress)>;

struct AgentTool {
    QString name;
    QString description;
    Json parameters = Json::object();
    ToolExecutor executor;
    ApprovalTier approvalTier = ApprovalTier::read;
    QString label;
};

using AgentToolPtr = std::shared_ptr<AgentTool const>;

} // namespace tessarin::agent_harness
