#pragma once

// Helpers of the shell tests: victims (copies of `sleep` under unique names, so no test can
// signal an unrelated process), liveness checks through /proc, and running a command through
// a shell and collecting what it printed.

#include "app/packages/agent_harness/shell/local_shell.h"
#include "app/packages/agent_harness/shell/process_tree.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace tessarin::agent_harness::testing {

// True while the process exists and is not a zombie.
bool processAlive(qint64 pid);
// Waits (running the event loop) until the process is gone; false when it still lives.
bool waitGone(qint64 pid, int timeoutMs = 3000);

// Copies of `sleep` under a unique name; every process started from them is killed when the
// fixture goes.
class Victims {
public:
    Victims();
    ~Victims();
    QString const& name() const { return m_name; }
    QString const& path() const { return m_path; }
    // Starts one (optionally in a session of its own, so its pid is also its group).
    qint64 start(bool ownGroup = false);

private:
    QTemporaryDir m_dir;
    QString m_name;
    QString m_path;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// Shell settings whose free-space probe cannot tell: job logs are written whatever the test
// machine's disk holds.
LocalShellSettings unknownFreeSpace();

struct ShellRun {
    QString out;
    QString err;
    int exitCode = -1;
};
// Runs `sh -c script` with the environment and waits (at most 10 s).
ShellRun runSh(QString const& script, QProcessEnvironment const& env);

} // namespace tessarin::agent_harness::testing
