#pragma once

// The shell guard: an accident guard (not a security boundary) that keeps commands the
// model runs from signalling the application. A prelude at the head of every command script
// replaces the shell's `kill` with a function that skips the protected pids, and small
// replacement scripts for `pkill` and `killall`, first on the child's PATH, choose their
// victims with `pgrep` and skip the same pids. The protected pids are the application's
// own, its ancestors' and its process group, passed in ZEPH_PROTECTED_PIDS. `/bin/kill PID`
// and `env kill PID` go around the guard.

#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

struct BashGuardProvision {
    // The folder holding the shims; none when no shim could be written.
    std::optional<QString> shimDir;
    std::vector<qint64> protectedPids;

    // "ZEPH_PROTECTED_PIDS" -> the ids joined by single spaces and, with a shim folder,
    // "ZEPH_GUARD_SHIM_DIR" -> that folder.
    QMap<QString, QString> environmentOverlay() const;
};

// The message the prelude's kill writes to standard error when it skipped a target.
QString guardSkipMessage();

// The text placed at the head of every command script.
QString bashGuardPrelude();

// The shim texts with the real tools' paths put in.
QString buildPkillShim(QString const& realPgrep, QString const& realPkill);
QString buildKillallShim(QString const& realKillall, QString const& realPgrep);

// The application's pid, then its ancestors (never pid 0 or 1; at most 64 ids), then its
// process group when above 1.
std::vector<qint64> protectedPidChain();
// The same walk over a given table, for tests.
struct ProcessTable;
std::vector<qint64> protectedPidChain(qint64 ownPid, ProcessTable const& table, std::optional<qint64> ownGroup);

// Makes the provision: the protected pids and the shim folder (a fresh 0700 folder in the
// temporary folder, kept for the life of the process). Any failure gives none.
std::optional<BashGuardProvision> provisionBashGuard();

} // namespace tessarin::agent_harness
