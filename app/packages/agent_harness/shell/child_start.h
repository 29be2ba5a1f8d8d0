#pragma once

// The start path that foreground commands and background jobs share: the guarded script,
// the child command line and the environment, then the process itself.

#include "app/packages/agent_harness/env/file_error.h"
#include "app/packages/agent_harness/shell/shell_types.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace tessarin::agent_harness {

struct StartedChild {
    std::unique_ptr<QProcess> process;
    // The script's folder; removed when the last holder lets go, after the process exited.
    std::shared_ptr<QTemporaryDir> scriptDir;
    // Taken when the child started: QProcess answers 0 once the child has exited.
    qint64 pid = 0;
};

Result<StartedChild, ExecutionError> startGuardedChild(
    QString const& command, QString const& cwd, bool ownProcessGroup);

// Writes the guard's prelude and the command into "cmd.sh" of a fresh private folder in
// the temporary folder; none when the folder or the file cannot be written.
std::shared_ptr<QTemporaryDir> writeGuardedScript(QString const& command);

// The exit status; a child killed by a signal reports the shell's convention, 128 + the
// signal.
int childExitCode(QProcess const& process);

// Writes the text and closes the child's standard input; failures are ignored (the command
// may not read its input).
void feedStdin(QProcess& process, std::optional<QString> const& text);

} // namespace tessarin::agent_harness
