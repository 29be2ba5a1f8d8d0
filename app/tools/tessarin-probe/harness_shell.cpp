// tessarin-probe harness exec, guard, ceiling and redact: the local shell, its guard, the job
// log ceiling and the command redaction from the command line.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/shell/job_log_ceiling.h"
#include "app/packages/agent_harness/shell/local_shell.h"
#include "app/packages/agent_harness/shell/redaction.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

namespace tessarin::probe {

namespace harness = agent_harness;

namespace {

    std::optional<qint64> numberOption(QStringList& args, QString const& name, bool* bad)
    {
        auto taken = takeOption(args, name);
        if (!taken) {
            *bad = true;
            return std::nullopt;
        }
        if (!*taken)
            return std::nullopt;
        bool ok = false;
        qint64 const value = (*taken)->toLongLong(&ok);
        if (!ok || value < 0)
            *bad = true;
        return value;
    }

} // namespace

int runExec(QStringList args)
{
    bool bad = false;
    auto cwd = takeOption(args, QStringLiteral("--cwd"));
    auto stdinText = takeOption(args, QStringLiteral("--stdin"));
    std::optional<qint64> const timeoutMs = numberOption(args, QStringLiteral("--timeout-ms"), &bad);
    std::optional<qint64> const cancelMs = numberOption(args, QStringLiteral("--cancel-after-ms"), &bad);
    if (bad || !cwd || !stdinText || args.size() != 1)
        return usageOf("harness");
    harness::ShellExecOptions options;
    options.cwd = cwd->has_value() ? QDir(**cwd).absolutePath() : QDir::currentPath();
    if (timeoutMs)
        options.timeout = std::chrono::milliseconds(*timeoutMs);
    options.stdin = *stdinText;
    harness::CancelTokenSource source;
    options.cancelToken = source.token();
    if (cancelMs)
        QTimer::singleShot(std::chrono::milliseconds(*cancelMs), [&source] { source.cancel(); });
    auto result = QCoro::waitFor(harness::LocalShell::shared()->exec(args.front(), options));
    if (!result)
        return failWith(result.error().text());
    printLine(QStringLiteral("stdout: ") + result->stdout);
    printLine(QStringLiteral("stderr: ") + result->stderr);
    printLine(QStringLiteral("exit: ") + QString::number(result->exitCode));
    return 0;
}

int runGuard(QStringList const& args)
{
    if (!args.isEmpty())
        return usageOf("harness");
    auto const& guard = harness::LocalShell::bashGuard();
    if (!guard)
        return failWith(QStringLiteral("no guard could be provisioned"));
    QStringList pids;
    for (qint64 pid : guard->protectedPids)
        pids << QString::number(pid);
    printLine(QStringLiteral("protected: ") + pids.join(u' '));
    printLine(QStringLiteral("shims: ") + guard->shimDir.value_or(QStringLiteral("(none)")));
    QString const pgrep = QStandardPaths::findExecutable(QStringLiteral("pgrep"));
    printLine(QStringLiteral("--- pkill"));
    printLine(harness::buildPkillShim(pgrep, QStandardPaths::findExecutable(QStringLiteral("pkill"))));
    printLine(QStringLiteral("--- killall"));
    printLine(harness::buildKillallShim(QStandardPaths::findExecutable(QStringLiteral("killall")), pgrep));
    return 0;
}

int runCeiling(QStringList args)
{
    bool bad = false;
    auto pieces = takeOption(args, QStringLiteral("--pieces"));
    std::optional<qint64> const freeBytes = numberOption(args, QStringLiteral("--free-bytes"), &bad);
    if (bad || !pieces || !pieces->has_value() || !args.isEmpty())
        return usageOf("harness");
    auto input = readInput(**pieces);
    if (!input)
        return exitFailed;
    harness::JobLogCeiling ceiling([freeBytes] { return freeBytes; });
    // Pieces are given by size; their bytes are "x", so only the layout shows.
    for (QByteArray const& word : input->simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        bool ok = false;
        qint64 const size = word.toLongLong(&ok);
        if (!ok || size < 0 || size > harness::jobLogMaxBytes)
            return failWith(QStringLiteral("not a piece size: ") + QString::fromUtf8(word));
        for (auto const& write : ceiling.ingest(QByteArray(size, 'x'))) {
            printLine(
                QStringLiteral("%1 %2 bytes")
                    .arg(write.offset ? QStringLiteral("write at %1").arg(*write.offset) : QStringLiteral("append"))
                    .arg(write.bytes.size()));
        }
    }
    if (auto last = ceiling.settleFlush())
        printLine(QStringLiteral("settle write at %1 %2 bytes").arg(*last->offset).arg(last->bytes.size()));
    if (ceiling.suspended())
        printLine(QStringLiteral("suspended"));
    return 0;
}

int runRedact(QStringList const& args)
{
    if (args.size() != 1)
        return usageOf("harness");
    auto rewrite = harness::redactBashCommandSecretShapes(args.front());
    if (!rewrite) {
        printLine(args.front());
        return 0;
    }
    printLine(rewrite->command);
    printLine(rewrite->notice());
    return 0;
}

} // namespace tessarin::probe
