#pragma once

// The assistant's tool shape: a model-facing descriptor (name, description, parameter
// schema) joined to an executor, the approval a call needs and an optional display label.
// Every field is fixed once the tool is built; wrappers (versioning, for one) copy a tool
// and put their own executor around the old one, passing arguments, token and progress
// callback on unchanged.

#include "app/packages/agent_harness/agent/harness_errors.h"
#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/conversation.h"

#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace tessarin::agent_harness {

// How dangerous a call is, in rising order; the value names are also the display texts.
enum class ApprovalTier { read, write, exec };
QString approvalTierName(ApprovalTier tier);

// The outcome of one tool call.
struct ToolExecutionResult {
    // Text and image blocks, in the order the model shall see them.
    ContentList content;
    // Tools report failure as a ToolFailure; nothing here sets this.
    bool isError = false;

    static ToolExecutionResult text(QString text);
    // The text blocks joined without separator.
    QString joinedText() const;
};

using ToolOutcome = std::expected<ToolExecutionResult, ToolFailure>;

// Progress reports of a running tool (partial results). Nobody waits for them.
using ToolProgress = std::function<void(ToolExecutionResult const&)>;
// Runs a tool: the validated arguments, the cancellation token (may be null) and an
// optional progress callback.
using ToolExecutor
    = std::function<QCoro::Task<ToolOutcome>(Json args, CancelTokenPtr token, std::optional<ToolProgress> onUpdate)>;

struct AgentTool : Tool {
    ToolExecutor execute;
    ApprovalTier tier = ApprovalTier::read;
    std::optional<QString> label;

    // The provider-level descriptor of this tool.
    Tool descriptor() const { return Tool { name, description, parameters }; }
};

using AgentToolPtr = std::shared_ptr<AgentTool const>;

} // namespace tessarin::agent_harness
