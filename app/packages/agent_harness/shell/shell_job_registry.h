#pragma once

// The background jobs of one assistant run: numbered ids, lookup also by a mistyped id,
// log tails, and retention of at most 100 finished jobs (the logs of forgotten jobs stay on
// disk and are remembered by id). Jobs run in their own session, so a crash of the
// application leaves them running; on an orderly quit every live registry stops its running
// jobs.

#include "app/packages/agent_harness/env/execution_env.h"
#include "app/packages/agent_harness/shell/job_ids.h"
#include "app/packages/agent_harness/shell/shell.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <memory>
#include <variant>
#include <vector>

namespace tessarin::agent_harness {

struct ShellJobEntry {
    ShellJobPtr job;
    QDateTime startedAt;
    std::optional<QDateTime> settledAt;
    qint64 pollCount = 0;
    std::optional<std::chrono::milliseconds> timeout;

    QString const& id() const { return job->id(); }
    std::optional<int> exitCode() const { return job->exitCode(); }
    std::optional<QString> const& stopReason() const { return job->stopReason(); }
    bool isRunning() const { return !job->exitCode(); }
    QCoro::Task<void> settled() const { return job->settled(); }
    QCoro::Task<void> stop() const { return job->stop(); }
};

using ShellJobEntryPtr = std::shared_ptr<ShellJobEntry>;

// A registered job (wrapped for the same reason as StartedShellJob).
struct StartedJobEntry {
    ShellJobEntryPtr entry;
};

struct ShellJobHit {
    QString id;
    ShellJobEntryPtr entry;
};
struct ShellJobNearMiss {
    QString id;
    ShellJobEntryPtr entry;
};
struct ShellJobPrefixAmbiguous {
    QString id;
    std::vector<ShellJobEntryPtr> entries;
};
struct ShellJobUnknownId {
    QString id;
    QStringList suggestions;
};
using ShellJobLookup = std::variant<ShellJobHit, ShellJobNearMiss, ShellJobPrefixAmbiguous, ShellJobUnknownId>;

// The private per-user folder for job logs: "agent-jobs" in the application's cache folder,
// created 0700 and checked to belong to the user; logs older than 7 days are removed when
// it is first asked for. None when it cannot be made safe.
std::optional<QString> agentJobLogFolder();

// The text with the not-captured note added when the job's logging stopped for lack of disk
// space: without it a command that printed would read as one that printed nothing.
QString withSuspensionNote(QString const& text, ShellJob const& job);

class ShellJobRegistry {
public:
    static constexpr qsizetype retainedFinishedJobs = 100;

    // Without a log folder the logs go to ".zephh/bash_jobs" below the working folder.
    ShellJobRegistry(ExecutionEnvPtr env, std::optional<QString> logDir = std::nullopt);
    ~ShellJobRegistry();
    ShellJobRegistry(ShellJobRegistry const&) = delete;
    ShellJobRegistry& operator=(ShellJobRegistry const&) = delete;

    // Starts a job with the options' working folder, time-out and input (never their cancel
    // token: a job outlives the call that started it). Fails with the start's message.
    QCoro::Task<std::expected<StartedJobEntry, ToolFailure>> start(QString command, ShellExecOptions options);

    std::vector<ShellJobEntryPtr> jobs() const { return m_entries; }
    ShellJobEntryPtr job(QString const& id) const;
    ShellJobLookup lookup(QString const& id) const;
    // The last lines of the job's log (empty when it cannot be read), with the not-captured
    // note when its logging was suspended.
    QCoro::Task<std::expected<QString, ToolFailure>> tail(QString id, qint64 lines) const;
    QCoro::Task<std::optional<QString>> tailFromLog(QString path, qint64 lines) const;
    std::optional<QString> prunedLogPath(QString const& id) const;

    QString logFolder() const;
    ExecutionEnvPtr const& env() const { return m_env; }
    // Stops every running job without waiting (the run engine's end of a run).
    void stopRunningJobs();

private:
    void settle(ShellJobEntryPtr const& entry);
    void gcExitedJobs();

    ExecutionEnvPtr m_env;
    std::optional<QString> m_logDir;
    std::vector<ShellJobEntryPtr> m_entries;
    qint64 m_nextNumber = 1;
    QMap<QString, QString> m_prunedLogs;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QMetaObject::Connection m_quitConnection;
};

using ShellJobRegistryPtr = std::shared_ptr<ShellJobRegistry>;

} // namespace tessarin::agent_harness
