#include "app/packages/agent_harness/file_tools/edit_tool.h"
#include "app/packages/agent_harness/file_tools/path_lock.h"
#include "app/packages/agent_harness/file_tools/tool_args.h"

namespace tessarin::agent_harness {

namespace {

    // Made outside any coroutine body: g++ 12 destroys the captures of a lambda made inside
    // one twice.
    LockedAction writeAction(ExecutionEnvPtr env, QString path, QString content, CancelTokenPtr token)
    {
        return [env, path, content, token]() -> QCoro::Task<ToolOutcome> {
            if (auto cancelled = cancellationOf(token))
                co_return std::unexpected(*cancelled);
            auto const written = co_await env->writeFile(path, content);
            if (!written)
                co_return std::unexpected(written.error().toToolFailure());
            co_return ToolExecutionResult::text(QStringLiteral("Successfully wrote ")
                + QString::number(content.toUtf8().size()) + QStringLiteral(" bytes to ") + path);
        };
    }

} // namespace

AgentToolPtr writeFileTool(ExecutionEnvPtr env)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("write");
    tool->label = QStringLiteral("write");
    tool->tier = ApprovalTier::write;
    tool->description = QStringLiteral("Write content to a file, creating parent directories as needed. Overwrites "
                                       "the file if it already exists.");
    tool->parameters = Json {
        { "type", "object" },
        { "properties",
            Json {
                { "path",
                    Json {
                        { "type", "string" }, { "description", "Path to the file to write (relative or absolute)" } } },
                { "content", Json { { "type", "string" }, { "description", "Content to write to the file" } } },
            } },
        { "required", Json::array({ "path", "content" }) },
    };
    tool->execute = [env](Json args, CancelTokenPtr token, std::optional<ToolProgress>) -> QCoro::Task<ToolOutcome> {
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        QString const path = textArgument(args, "path").value_or(QString());
        QString const content = textArgument(args, "content").value_or(QString());
        QString const key = canonicalLockKey(*env, path);
        LockedAction action = writeAction(env, path, content, token);
        ToolOutcome outcome = co_await pathMutationLock().run(key, action);
        co_return outcome;
    };
    return tool;
}

} // namespace tessarin::agent_harness
