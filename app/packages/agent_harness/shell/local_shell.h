#pragma once

// The shell on this machine. Every command runs through a small guarded script (the shell
// guard's prelude, then the command) in a fresh private folder, as `sh` or, when `setsid`
// exists, as `setsid sh` in a process group of its own, with no terminal prompts for
// credentials. Stopping a command always stops its whole process tree.
//
// Background jobs run in their own session and outlive the application if it crashes; on
// an orderly quit every job registry stops its running jobs.

#include "app/packages/agent_harness/shell/shell.h"
#include "app/packages/agent_harness/shell/shell_guard.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace tessarin::agent_harness {

// Free bytes on the volume that holds the folder, or none when that cannot be told.
using FreeSpaceProbe = std::function<std::optional<qint64>(QString const& folder)>;
std::optional<qint64> diskFreeBytes(QString const& folder);

struct LocalShellSettings {
    FreeSpaceProbe freeSpaceProbe = diskFreeBytes;
    // Replaces the process-wide `setsid` answer (tests run trees without a group of their own).
    std::optional<bool> ownProcessGroup;
};

// What runs for a command: the executable and its arguments.
struct ChildCommand {
    QString program;
    QStringList arguments;
};
// `sh -c '. "$1"' sh SCRIPT` (or `sh -c COMMAND` without a script), behind `setsid` when
// the command gets a process group of its own.
ChildCommand childCommand(QString const& command, std::optional<QString> const& scriptPath, bool ownProcessGroup);

// The child's whole environment: the base with the git prompts switched off, a PATH that is
// never empty, and the guard's settings (its shim folder first on PATH).
QProcessEnvironment shellEnvironment(QProcessEnvironment base, std::optional<BashGuardProvision> const& guard);

class LocalShell final : public Shell {
public:
    explicit LocalShell(LocalShellSettings settings = {});
    // The instance the application's environments share.
    static std::shared_ptr<LocalShell> const& shared();

    QCoro::Task<Result<ShellExecResult, ExecutionError>> exec(QString command, ShellExecOptions options) override;
    QCoro::Task<Result<StartedShellJob, ExecutionError>> startShellJob(
        QString command, QString id, QString logPath, ShellExecOptions options) override;

    FreeSpaceProbe const& freeSpaceProbe() const { return m_settings.freeSpaceProbe; }
    bool ownProcessGroup() const;

    // Whether `setsid` can be found; asked once per process.
    static bool ownProcessGroupAvailable();
    // The guard made on the first command and kept for the life of the process.
    static std::optional<BashGuardProvision> const& bashGuard();

private:
    LocalShellSettings m_settings;
};

} // namespace tessarin::agent_harness
