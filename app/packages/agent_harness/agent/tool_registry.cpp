#include "app/packages/agent_harness/agent/tool_registry.h"

#include "app/packages/agent_harness/agent/tool_validation.h"
#include "app/platform/errors/try.h"

namespace tessarin::agent_harness {

namespace {

    ToolFailure notFound(QString const& name)
    {
        return ToolFailure::notFound(QStringLiteral("Tool ") + name + QStringLiteral(" not found in registry"));
    }

    QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

} // namespace

std::expected<ToolRegistry, ToolFailure> ToolRegistry::create(std::vector<AgentToolPtr> const& tools)
{
    ToolRegistry registry;
    TRY(registry.registerAll(tools));
    return registry;
}

std::expected<void, ToolFailure> ToolRegistry::registerTool(AgentToolPtr tool)
{
    if (!tool || tool->name.isEmpty())
        return std::unexpected(ToolFailure::config(QStringLiteral("Tool name must not be empty")));
    for (auto& existing : m_tools) {
        if (existing->name == tool->name) {
            // Every registered tool is of one type, so both sides of the replacement read the same.
            m_warnings << QStringLiteral("Duplicate tool name: ") + tool->name
                    + QStringLiteral(
                        " — the later registration (runtime AgentTool → AgentTool) replaced the earlier one");
            existing = std::move(tool);
            return {};
        }
    }
    m_tools.push_back(std::move(tool));
    return {};
}

std::expected<void, ToolFailure> ToolRegistry::registerAll(std::vector<AgentToolPtr> const& tools)
{
    ToolRegistry staged = *this;
    for (auto const& tool : tools)
        if (auto done = staged.registerTool(tool); !done)
            return done;
    *this = std::move(staged);
    return {};
}

AgentToolPtr ToolRegistry::lookup(QString const& name) const
{
    for (auto const& tool : m_tools)
        if (tool->name == name)
            return tool;
    return nullptr;
}

std::expected<AgentToolPtr, ToolFailure> ToolRegistry::at(QString const& name) const
{
    if (auto tool = lookup(name))
        return tool;
    return std::unexpected(notFound(name));
}

std::vector<Tool> ToolRegistry::tools() const
{
    std::vector<Tool> out;
    out.reserve(m_tools.size());
    for (auto const& tool : m_tools)
        out.push_back(tool->descriptor());
    return out;
}

QStringList ToolRegistry::names() const
{
    QStringList out;
    for (auto const& tool : m_tools)
        out << tool->name;
    return out;
}

QCoro::Task<ToolOutcome> ToolRegistry::execute(
    ToolCall const& call, CancelTokenPtr token, std::optional<ToolProgress> onUpdate) const
{
    // Everything that reads the registry or the call happens before the first suspension.
    AgentToolPtr tool = lookup(call.name);
    if (!tool)
        co_return std::unexpected(notFound(call.name));
    auto arguments = validateToolArguments(call.args(), tool->parameters, tool->name);
    if (!arguments)
        co_return std::unexpected(arguments.error());
    if (!tool->execute)
        co_return std::unexpected(
            ToolFailure::state(QStringLiteral("Tool ") + tool->name + QStringLiteral(" cannot run")));
    co_return co_await tool->execute(std::move(*arguments), std::move(token), std::move(onUpdate));
}

QString formatToolSize(std::int64_t bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral("B");
    if (bytes < 1048576)
        return oneDecimal(double(bytes) / 1024.0) + QStringLiteral("KB");
    return oneDecimal(double(bytes) / 1048576.0) + QStringLiteral("MB");
}

QString stuckBackgroundHandbackText(QString const& jobId, QString const& logPath, QString const& partialOutput)
{
    QString text = QStringLiteral("The command is still running and was moved to background job ") + jobId
        + QStringLiteral(" (the process was NOT killed) because ")
        + QStringLiteral("a steering message arrived, which follows next") + QStringLiteral(".\nLog: ") + logPath
        + QStringLiteral("\nYou will be notified when the job finishes; check progress with bash_job.");
    if (!partialOutput.isEmpty())
        text += QStringLiteral("\n\nPartial output so far:\n") + partialOutput;
    return text;
}

} // namespace tessarin::agent_harness
