#include "app/packages/agent_harness/file_tools/ls_tool.h"

#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/file_tools/tool_args.h"
#include "app/packages/agent_harness/read/line_window.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace tessarin::agent_harness {

namespace {

    struct CappedNames {
        QStringList names;
        bool capped = false;
    };

    CappedNames cappedEntryNames(std::vector<FileInfo> entries, qint64 limit)
    {
        // Lower-cased names compared by their UTF-16 code units; names that differ only in
        // case keep the listing's order.
        std::stable_sort(entries.begin(), entries.end(),
            [](FileInfo const& a, FileInfo const& b) { return a.name.toLower() < b.name.toLower(); });
        CappedNames out;
        for (FileInfo const& entry : entries) {
            if (qint64(out.names.size()) >= limit) {
                out.capped = true;
                break;
            }
            out.names << (entry.kind == FileKind::directory ? entry.name + u'/' : entry.name);
        }
        return out;
    }

    QString listingOutput(CappedNames const& listing, qint64 limit)
    {
        Truncation const truncation = truncateHead(listing.names.join(u'\n'), std::nullopt);
        QStringList notes;
        if (listing.capped)
            notes << QStringLiteral("%1 entries limit reached. Use limit=%2 for more")
                         .arg(limit)
                         .arg(limit > std::numeric_limits<qint64>::max() / 2 ? std::numeric_limits<qint64>::max()
                                                                             : limit * 2);
        if (truncation.truncated)
            notes << formatToolSize(maxOutputBytes) + QStringLiteral(" limit reached");
        if (notes.isEmpty())
            return truncation.content;
        return truncation.content + QStringLiteral("\n\n[") + notes.join(QStringLiteral(". ")) + u']';
    }

    QCoro::Task<ToolOutcome> listDirectory(ExecutionEnvPtr env, QString path, qint64 limit, CancelTokenPtr token)
    {
        auto const info = co_await env->fileInfo(path);
        if (!info && info.error().code != FileErrorCode::notSupported)
            co_return std::unexpected(info.error().toToolFailure());
        if (info && info->kind == FileKind::file)
            co_return ToolExecutionResult::text(info->name);
        auto entries = co_await env->listDir(path);
        if (!entries)
            co_return std::unexpected(entries.error().toToolFailure());
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        CappedNames const listing = cappedEntryNames(std::move(*entries), limit);
        if (listing.names.isEmpty() && !listing.capped)
            co_return ToolExecutionResult::text(QStringLiteral("(empty directory)"));
        co_return ToolExecutionResult::text(listingOutput(listing, limit));
    }

} // namespace

AgentToolPtr listDirTool(ExecutionEnvPtr env)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("ls");
    tool->label = QStringLiteral("ls");
    tool->tier = ApprovalTier::read;
    tool->description = QStringLiteral(
        "List directory contents. Returns entries sorted alphabetically, with '/' suffix for directories. Output is "
        "truncated to 500 entries or 50KB (whichever is hit first).");
    tool->parameters = Json {
        { "type", "object" },
        { "properties",
            Json {
                { "path",
                    Json {
                        { "type", "string" }, { "description", "Directory to list (default: current directory)" } } },
                { "limit",
                    Json { { "type", "integer" },
                        { "description", "Maximum number of entries to return (default: 500)" } } },
            } },
    };
    tool->execute = [env](Json args, CancelTokenPtr token, std::optional<ToolProgress>) -> QCoro::Task<ToolOutcome> {
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        QString const path = textArgument(args, "path").value_or(QStringLiteral("."));
        // A negative limit lists nothing, like a limit of 0.
        qint64 const limit = std::max<qint64>(0, integerArgument(args, "limit").value_or(defaultListLimit));
        co_return co_await listDirectory(env, path, limit, token);
    };
    return tool;
}

} // namespace tessarin::agent_harness
