#pragma once

// The process table as the shell needs it: who is whose parent, which group a process leads,
// and stopping a whole tree of processes. Read from /proc, so no child process is started to
// find out.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace tessarin::agent_harness {

struct ProcessTable {
    // process -> parent
    std::map<qint64, qint64> parentOf;
};

// Every process this user can see. Processes that vanish while the table is read are
// skipped.
ProcessTable readProcessTable();
// Parses the lines of "PID PPID" pairs that `ps -ax -o pid=,ppid=` prints; malformed lines
// are skipped.
ProcessTable parseProcessTable(QString const& text);
// The parent (field 4) and process group (field 5) of one /proc/<pid>/stat line; none when
// the line is malformed. The command name in parentheses may itself hold spaces and ")".
struct StatFields {
    qint64 parent = 0;
    qint64 group = 0;
};
std::optional<StatFields> parseStatLine(QByteArrayView line);
std::optional<StatFields> processStat(qint64 pid);

// The pid first, then its descendants breadth-first; empty when the pid is not in the table.
std::vector<qint64> descendantsOf(qint64 pid, ProcessTable const& table);

// Stops a command's whole tree: with an own process group, signal 15 to the group, 400 ms,
// signal 9 to the group; without one, signal 15 to the tree, 400 ms, signal 9 to the tree
// found again. A pid of 1 or less is refused (kill(-0) or kill(-1) would reach the
// application's own group or every process of the user). Failures are ignored.
QCoro::Task<void> killTree(qint64 pid, bool ownProcessGroup);
// The same without waiting: `done` (may be empty) runs from the event loop once signal 9
// was sent.
void startKillTree(qint64 pid, bool ownProcessGroup, std::function<void()> done = {});
// The same without waiting on the event loop: used when the application quits and no
// event loop is left to wait on.
void killTreeNow(qint64 pid, bool ownProcessGroup);

} // namespace tessarin::agent_harness
