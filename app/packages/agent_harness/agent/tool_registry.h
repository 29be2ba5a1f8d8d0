#pragma once

// The tools of one assistant run (or of one smaller assistant view), by name in a fixed
// order. The registry hands their descriptors to the model request and runs the model's
// tool calls after checking their arguments against each tool's schema.

#include "app/packages/agent_harness/agent_tool.h"

#include <QStringList>

namespace tessarin::agent_harness {

class ToolRegistry {
public:
    ToolRegistry() = default;
    // Registers the tools in list order; the first tool that cannot be registered fails the
    // whole construction.
    static std::expected<ToolRegistry, ToolFailure> create(std::vector<AgentToolPtr> const& tools);

    // A tool with an empty name is refused. A name registered already is replaced in its
    // place (and a warning recorded); a new name goes last.
    std::expected<void, ToolFailure> registerTool(AgentToolPtr tool);
    // All or nothing: when one tool is refused, none of the list is registered.
    std::expected<void, ToolFailure> registerAll(std::vector<AgentToolPtr> const& tools);

    AgentToolPtr lookup(QString const& name) const;
    // The tool, or "Tool NAME not found in registry".
    std::expected<AgentToolPtr, ToolFailure> at(QString const& name) const;
    qsizetype length() const { return qsizetype(m_tools.size()); }
    // The descriptors in registry order: the tool list of a model request.
    std::vector<Tool> tools() const;
    QStringList names() const;
    std::vector<AgentToolPtr> const& agentTools() const { return m_tools; }
    QStringList const& warnings() const { return m_warnings; }

    // Looks the tool up, validates the call's arguments and runs the tool with the coerced
    // arguments. Unknown tools and invalid arguments fail before anything runs; the tool's
    // own failure is passed on unchanged. Only the lookup and the check read the registry,
    // so the registry may change once the returned task has started.
    QCoro::Task<ToolOutcome> execute(
        ToolCall const& call, CancelTokenPtr token = {}, std::optional<ToolProgress> onUpdate = std::nullopt) const;

private:
    std::vector<AgentToolPtr> m_tools;
    QStringList m_warnings;
};

// A byte count as tool output writes it: 512B, 1.5KB, 2.0MB.
QString formatToolSize(std::int64_t bytes);

// What the bash tool says when a command that is still running was moved to a background
// job because a steering message arrived.
QString stuckBackgroundHandbackText(QString const& jobId, QString const& logPath, QString const& partialOutput);

} // namespace tessarin::agent_harness
