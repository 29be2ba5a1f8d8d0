#pragma once

// The shell half of the execution environment: foreground commands that run to completion
// and background jobs that outlive the call that started them.

#include "app/packages/agent_harness/env/file_error.h"
#include "app/packages/agent_harness/shell/shell_types.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

// A command running in the background with its output going to a log file.
class ShellJob {
public:
    virtual ~ShellJob() = default;

    virtual QString const& id() const = 0;
    virtual QString const& command() const = 0;
    virtual QString const& logPath() const = 0;
    // None while the process runs.
    virtual std::optional<int> exitCode() const = 0;
    // Why the application stopped it: "stopped", "timeout" or "cancelled"; none when it ended
    // by itself.
    virtual std::optional<QString> const& stopReason() const = 0;
    // A log operation failed; later output was not written.
    virtual bool logBroken() const = 0;
    // Logging stopped because the log's volume ran low on space.
    virtual bool logSuspended() const = 0;
    // True once the process exited and the log was closed.
    virtual bool isSettled() const = 0;
    // Runs `callback` from the event loop once the job is settled (queued at once when it
    // already is).
    virtual void whenSettled(std::function<void()> callback) = 0;
    QCoro::Task<void> settled();
    // Stops the whole process tree; nothing when the job has exited. Completes once the
    // signals were sent, without waiting for the exit.
    virtual QCoro::Task<void> stop() = 0;
    // The same, for the application's quit: signals at once, waiting without an event loop.
    virtual void stopNow() = 0;
};

using ShellJobPtr = std::shared_ptr<ShellJob>;

// A started job. (A bare shared pointer inside a Result cannot be a QCoro task's value with
// g++ 12: std::expected's comparison templates would be asked to compare it with the task's
// coroutine handle and never resolve.)
struct StartedShellJob {
    ShellJobPtr job;
};

class Shell {
public:
    virtual ~Shell() = default;

    // Runs one command line to completion. A non-zero exit status is a result, not an error.
    // An output stream that is not valid UTF-8 fails the call with `decodeError`.
    virtual QCoro::Task<Result<ShellExecResult, ExecutionError>> exec(QString command, ShellExecOptions options) = 0;
    // Starts a background job whose output goes, interleaved, to the log file at `logPath`.
    virtual QCoro::Task<Result<StartedShellJob, ExecutionError>> startShellJob(
        QString command, QString id, QString logPath, ShellExecOptions options)
        = 0;
};

} // namespace tessarin::agent_harness
