#include "app/packages/agent_harness/shell/bash_job_tool.h"

#include "app/packages/agent_harness/file_tools/tool_args.h"
#include "app/packages/agent_harness/shell/bash_tool.h"

#include <QRegularExpression>
#include <algorithm>

namespace tessarin::agent_harness {

namespace {

    constexpr qint64 defaultTailLines = 50;
    constexpr std::size_t shownExitedJobs = 20;

    ToolOutcome text(QString message) { return ToolExecutionResult::text(std::move(message)); }
    ToolOutcome fail(QString message) { return std::unexpected(ToolFailure::other(std::move(message))); }
    ToolOutcome unknownJob(QString const& id) { return fail(QStringLiteral("unknown background job: ") + id); }

    bool hasJobIdForm(QString const& id)
    {
        static QRegularExpression const form(
            QStringLiteral("^sh-\\d+-.+$"), QRegularExpression::DotMatchesEverythingOption);
        return form.match(id).hasMatch();
    }

    QString settledAgo(ShellJobEntry const& entry)
    {
        if (!entry.settledAt)
            return QStringLiteral("just now");
        return shellJobSettledAgo(std::chrono::milliseconds(entry.settledAt->msecsTo(QDateTime::currentDateTime())));
    }

    QString exitCodeText(ShellJobEntry const& entry) { return QString::number(entry.exitCode().value_or(-1)); }

    QString staleIdNote(QString const& id, QString const& resolved)
    {
        return QStringLiteral("Job id ") + id + QStringLiteral(" was not found — resolved to ") + resolved
            + QStringLiteral(" (same sh-<n>- prefix).");
    }

    QString resolvedStateLine(ShellJobEntry const& entry)
    {
        if (entry.isRunning())
            return entry.id() + QStringLiteral(" is still running — use ") + entry.id()
                + QStringLiteral(" for further calls.");
        return entry.id() + QStringLiteral(" already exited (exit code ") + exitCodeText(entry) + QStringLiteral(", ")
            + settledAgo(entry) + QStringLiteral(") — stop polling the stale id.");
    }

    QString closestIdsPart(ShellJobRegistry const& registry, QStringList const& closest)
    {
        if (closest.isEmpty())
            return QStringLiteral(" No jobs are retained this session.");
        QString out = QStringLiteral(" Closest retained job ids:");
        for (QString const& id : closest) {
            auto entry = registry.job(id);
            out += QStringLiteral("\n- ") + (entry ? shellJobStatusLine(*entry) : id);
        }
        return out;
    }

    QString unknownIdText(ShellJobRegistry const& registry, QString const& id, QStringList const& closest)
    {
        return QStringLiteral("Job id ") + id
            + QStringLiteral(" was never registered in this session — do not retry it.")
            + closestIdsPart(registry, closest);
    }

    QString ambiguousText(QString const& id, std::vector<ShellJobEntryPtr> const& entries)
    {
        qint64 const number = parseShellJobIdParts(id).value_or(ShellJobIdParts {}).number;
        QString out = QStringLiteral("Job id ") + id + QStringLiteral(" matches several jobs (shared sh-")
            + QString::number(number) + QStringLiteral("- prefix) — no resolution; use the exact id:");
        for (auto const& entry : entries)
            out += QStringLiteral("\n- ") + shellJobStatusLine(*entry);
        return out;
    }

    QStringList retainedIds(ShellJobRegistry const& registry)
    {
        QStringList ids;
        for (auto const& entry : registry.jobs())
            ids << entry->id();
        return ids;
    }

    QCoro::Task<QString> logTail(ShellJobRegistryPtr registry, ShellJobEntryPtr entry, qint64 lines)
    {
        auto const tail = co_await registry->tail(entry->id(), lines);
        co_return tail ? *tail : QString();
    }

    ToolOutcome statusListing(ShellJobRegistry const& registry, bool all)
    {
        std::vector<ShellJobEntryPtr> const jobs = registry.jobs();
        if (jobs.empty())
            return text(QStringLiteral("No background jobs this session."));
        for (auto const& entry : jobs) {
            if (entry->isRunning())
                ++entry->pollCount;
        }
        QStringList lines;
        if (all) {
            for (auto const& entry : jobs)
                lines << shellJobStatusLine(*entry);
            return text(lines.join(u'\n'));
        }
        std::vector<ShellJobEntryPtr> exited;
        for (auto const& entry : jobs) {
            if (entry->isRunning())
                lines << shellJobStatusLine(*entry);
            else
                exited.push_back(entry);
        }
        auto settledMs = [](ShellJobEntry const& entry) {
            return entry.settledAt ? entry.settledAt->toMSecsSinceEpoch() : qint64(0);
        };
        std::stable_sort(
            exited.begin(), exited.end(), [&](auto const& a, auto const& b) { return settledMs(*a) > settledMs(*b); });
        std::size_t const shown = std::min(exited.size(), shownExitedJobs);
        for (std::size_t i = 0; i < shown; ++i)
            lines << shellJobStatusLine(*exited[i]);
        if (exited.size() > shown) {
            lines << QStringLiteral("… ") + QString::number(exited.size() - shown)
                    + QStringLiteral(" more exited job(s) not shown (") + QString::number(exited.size())
                    + QStringLiteral(" exited total, logs stay in ") + registry.logFolder()
                    + QStringLiteral("/) — pass all: true to list every job.");
        }
        return text(lines.join(u'\n'));
    }

    ToolOutcome statusLookup(ShellJobRegistry const& registry, QString const& id)
    {
        ShellJobLookup const found = registry.lookup(id);
        if (auto const* hit = std::get_if<ShellJobHit>(&found)) {
            ++hit->entry->pollCount;
            return text(shellJobStatusLine(*hit->entry));
        }
        if (auto const* near = std::get_if<ShellJobNearMiss>(&found)) {
            ++near->entry->pollCount;
            return text(staleIdNote(id, near->entry->id()) + u'\n' + shellJobStatusLine(*near->entry) + u'\n'
                + resolvedStateLine(*near->entry));
        }
        if (auto const* ambiguous = std::get_if<ShellJobPrefixAmbiguous>(&found))
            return text(ambiguousText(id, ambiguous->entries));
        if (!hasJobIdForm(id))
            return unknownJob(id);
        if (auto path = registry.prunedLogPath(id)) {
            return text(QStringLiteral("Job ") + id
                + QStringLiteral(" already exited; its log was compacted out of the registry (log file: ") + *path
                + QStringLiteral(" — read it with bash_job output or the read tool)."));
        }
        return text(unknownIdText(registry, id, std::get<ShellJobUnknownId>(found).suggestions));
    }

    QCoro::Task<ToolOutcome> output(ShellJobRegistryPtr registry, std::optional<QString> id, qint64 lines)
    {
        if (!id)
            co_return fail(QStringLiteral("bash_job output requires an id"));
        ShellJobLookup const found = registry->lookup(*id);
        if (auto const* hit = std::get_if<ShellJobHit>(&found)) {
            ShellJobEntryPtr const entry = hit->entry;
            ++entry->pollCount;
            QString const tail = co_await logTail(registry, entry, lines);
            if (entry->isRunning())
                co_return text(tail.isEmpty() ? QStringLiteral("(no output yet)") : tail);
            co_return text((tail.isEmpty() ? QStringLiteral("(no output)") : tail) + u'\n' + entry->id()
                + QStringLiteral(" already exited (exit code ") + exitCodeText(*entry) + QStringLiteral(", ")
                + settledAgo(*entry) + QStringLiteral(")."));
        }
        if (auto const* near = std::get_if<ShellJobNearMiss>(&found)) {
            ShellJobEntryPtr const entry = near->entry;
            ++entry->pollCount;
            QString const tail = co_await logTail(registry, entry, lines);
            co_return text(staleIdNote(*id, entry->id()) + u'\n'
                + (tail.isEmpty() ? QStringLiteral("(no output yet)") : tail) + u'\n' + resolvedStateLine(*entry));
        }
        if (auto const* ambiguous = std::get_if<ShellJobPrefixAmbiguous>(&found))
            co_return text(ambiguousText(*id, ambiguous->entries));
        if (!hasJobIdForm(*id))
            co_return unknownJob(*id);
        auto const path = registry->prunedLogPath(*id);
        if (!path)
            co_return text(unknownIdText(*registry, *id, std::get<ShellJobUnknownId>(found).suggestions));
        auto const tail = co_await registry->tailFromLog(*path, lines);
        if (!tail)
            co_return unknownJob(*id);
        co_return text(QStringLiteral("Job ") + *id
            + QStringLiteral(" already exited; its log was compacted out of the registry. Tail from disk:\n")
            + (tail->isEmpty() ? QStringLiteral("(no output)") : *tail));
    }

    QCoro::Task<ToolOutcome> stop(ShellJobRegistryPtr registry, std::optional<QString> id)
    {
        if (!id)
            co_return fail(QStringLiteral("bash_job stop requires an id"));
        if (ShellJobEntryPtr const entry = registry->job(*id)) {
            if (!entry->isRunning())
                co_return text(*id + QStringLiteral(" already finished (exit code ") + exitCodeText(*entry) + u')');
            co_await entry->stop();
            co_return text(QStringLiteral("Stopped ") + *id);
        }
        if (!hasJobIdForm(*id))
            co_return unknownJob(*id);
        if (registry->prunedLogPath(*id))
            co_return text(QStringLiteral("Job ") + *id
                + QStringLiteral(" already exited (its log was compacted out of the registry) — nothing to stop."));
        co_return text(QStringLiteral("Unknown background job: ") + *id
            + QStringLiteral(" — stop requires the exact job id (it never acts on a resolved guess).")
            + closestIdsPart(*registry, closestShellJobIds(*id, retainedIds(*registry))));
    }

    QCoro::Task<ToolOutcome> execute(ShellJobRegistryPtr registry, Json args)
    {
        QString const action = textArgument(args, "action").value_or(QString());
        std::optional<QString> const id = textArgument(args, "id");
        if (action == u"status")
            co_return id ? statusLookup(*registry, *id) : statusListing(*registry, flagArgument(args, "all"));
        if (action == u"output")
            co_return co_await output(registry, id, integerArgument(args, "lines").value_or(defaultTailLines));
        if (action == u"stop")
            co_return co_await stop(registry, id);
        co_return fail(QStringLiteral("unknown bash_job action: ") + action);
    }

} // namespace

QString shellJobStatusLine(ShellJobEntry const& entry)
{
    QString const state
        = entry.isRunning() ? QStringLiteral("running") : QStringLiteral("exited(") + exitCodeText(entry) + u')';
    QString line = entry.id() + QStringLiteral(": ") + state + QStringLiteral(" — ")
        + shellJobCommandLabel(entry.job->command()) + QStringLiteral(" (log: ") + entry.job->logPath() + u')';
    if (!entry.isRunning())
        line += QStringLiteral(" — exited ") + settledAgo(entry);
    return line;
}

AgentToolPtr bashJobTool(ShellJobRegistryPtr registry)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("bash_job");
    tool->label = QStringLiteral("bash job");
    tool->tier = ApprovalTier::write;
    tool->description = QStringLiteral(
        "Manage background shell jobs (from bash background: true). Actions: \"status\" lists running + last 20 exited "
        "(all: true = every job; id = one), \"output\" tails a log (id, lines), \"stop\" kills a running job (id).");
    tool->parameters = Json {
        { "type", "object" },
        { "properties",
            Json {
                { "action",
                    Json { { "type", "string" }, { "enum", Json::array({ "status", "output", "stop" }) },
                        { "description", "What to do with the job(s)" } } },
                { "id",
                    Json {
                        { "type", "string" }, { "description", "The job id (e.g. sh-1); required for output/stop" } } },
                { "lines", Json { { "type", "number" }, { "description", "Log tail size for output (default 50)" } } },
                { "all",
                    Json { { "type", "boolean" }, { "description", "status without id: list every exited job too" } } },
            } },
        { "required", Json::array({ "action" }) },
    };
    tool->execute = [registry](Json args, CancelTokenPtr, std::optional<ToolProgress>) {
        return execute(registry, std::move(args));
    };
    return tool;
}

} // namespace tessarin::agent_harness
