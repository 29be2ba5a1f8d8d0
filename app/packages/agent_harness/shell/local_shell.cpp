#include "app/packages/agent_harness/shell/local_shell.h"

#include "app/packages/agent_harness/one_shot.h"
#include "app/packages/agent_harness/shell/child_start.h"
#include "app/packages/agent_harness/shell/output_capture.h"
#include "app/packages/agent_harness/shell/process_tree.h"

#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>

namespace tessarin::agent_harness {

namespace {

    // What one foreground run shares with its event callbacks. The callbacks may fire after
    // the run returned (a cancel token outlives it), so they hold the state, not the run.
    struct RunState {
        bool exited = false;
        bool timedOut = false;
        bool finished = false;
        qint64 pid = 0;
        bool ownGroup = false;
        QProcess* process = nullptr;

        void stopTree()
        {
            startKillTree(pid, ownGroup);
            if (process)
                process->terminate();
        }
    };

} // namespace

std::optional<qint64> diskFreeBytes(QString const& folder)
{
    QStorageInfo const storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    qint64 const available = storage.bytesAvailable();
    return available < 0 ? std::nullopt : std::optional(available);
}

LocalShell::LocalShell(LocalShellSettings settings)
    : m_settings(std::move(settings))
{
}

std::shared_ptr<LocalShell> const& LocalShell::shared()
{
    static std::shared_ptr<LocalShell> const instance = std::make_shared<LocalShell>();
    return instance;
}

bool LocalShell::ownProcessGroupAvailable()
{
    static bool const available = !QStandardPaths::findExecutable(QStringLiteral("setsid")).isEmpty();
    return available;
}

bool LocalShell::ownProcessGroup() const { return m_settings.ownProcessGroup.value_or(ownProcessGroupAvailable()); }

std::optional<BashGuardProvision> const& LocalShell::bashGuard()
{
    static std::optional<BashGuardProvision> const provision = provisionBashGuard();
    return provision;
}

QCoro::Task<Result<ShellExecResult, ExecutionError>> LocalShell::exec(QString command, ShellExecOptions options)
{
    CancelTokenPtr const token = options.cancelToken;
    if (token && token->isCancelled())
        co_return std::unexpected(
            ExecutionError { ExecutionErrorCode::aborted, QStringLiteral("aborted"), {}, {}, {} });

    bool const ownGroup = ownProcessGroup();
    auto started = startGuardedChild(command, options.cwd, ownGroup);
    if (!started)
        co_return std::unexpected(started.error());
    StartedChild child = std::move(*started);
    QProcess& process = *child.process;

    auto state = std::make_shared<RunState>();
    state->pid = child.pid;
    state->ownGroup = ownGroup;
    state->process = &process;

    OutputCapture out;
    OutputCapture err;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
        [&process, &out] { out.append(process.readAllStandardOutput()); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
        [&process, &err] { err.append(process.readAllStandardError()); });
    OneShot<bool> exited;
    QObject::connect(&process, &QProcess::finished, &process, [state, exited] {
        state->exited = true;
        exited.set(true);
    });
    feedStdin(process, options.stdin);

    QTimer timer;
    timer.setSingleShot(true);
    if (options.timeout) {
        QObject::connect(&timer, &QTimer::timeout, &timer, [state] {
            if (state->finished || state->exited)
                return;
            state->timedOut = true;
            state->stopTree();
        });
        timer.start(*options.timeout);
    }
    if (token) {
        token->addCallback([state] {
            if (!state->finished && !state->exited)
                state->stopTree();
        });
    }

    co_await exited;
    // QProcess reads what the pipes still hold when the child exits and then closes them, so
    // a background grandchild that keeps a pipe open never holds the result back (output it
    // writes later is not captured).
    out.append(process.readAllStandardOutput());
    err.append(process.readAllStandardError());
    timer.stop();
    state->finished = true;
    state->process = nullptr;

    CapturedOutput stdoutText;
    CapturedOutput stderrText;
    for (auto [capture, text, name] :
        { std::tuple { &out, &stdoutText, "standard output" }, std::tuple { &err, &stderrText, "standard error" } }) {
        if (!capture->finish(*text)) {
            co_return std::unexpected(ExecutionError { ExecutionErrorCode::decodeError,
                QStringLiteral("The command's ") + QLatin1String(name) + QStringLiteral(" is not valid UTF-8"), {}, {},
                {} });
        }
    }

    if (state->timedOut) {
        co_return std::unexpected(ExecutionError { ExecutionErrorCode::timeout,
            QStringLiteral("timeout: ") + formatExecDuration(*options.timeout), {}, captureTail(stdoutText.text),
            captureTail(stderrText.text) });
    }
    if (token && token->isCancelled()) {
        co_return std::unexpected(ExecutionError { ExecutionErrorCode::aborted, QStringLiteral("aborted"), {},
            captureTail(stdoutText.text), captureTail(stderrText.text) });
    }
    ShellExecResult result;
    result.stdout = std::move(stdoutText.text);
    result.stderr = std::move(stderrText.text);
    result.exitCode = childExitCode(process);
    result.stdoutDroppedBytes = stdoutText.droppedBytes;
    result.stdoutDroppedLines = stdoutText.droppedLines;
    result.stderrDroppedBytes = stderrText.droppedBytes;
    result.stderrDroppedLines = stderrText.droppedLines;
    co_return result;
}

} // namespace tessarin::agent_harness
