#include "app/packages/agent_harness/shell/shell_guard.h"

#include "app/packages/agent_harness/shell/process_tree.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <set>
#include <unistd.h>

namespace tessarin::agent_harness {

// The shims' texts live beside their builders.
QString pkillShimTemplate();
QString killallShimTemplate();

namespace {

    constexpr std::size_t maxProtectedChain = 64;

    QString fillTemplate(QString text, QString const& pkill, QString const& killall, QString const& pgrep)
    {
        text.replace(QStringLiteral("__ZEPH_REAL_PKILL__"), pkill);
        text.replace(QStringLiteral("__ZEPH_REAL_KILLALL__"), killall);
        text.replace(QStringLiteral("__ZEPH_REAL_PGREP__"), pgrep);
        return text;
    }

    // Writes the shims into a fresh private folder; none when any step fails.
    std::optional<QString> writeShimDir(QMap<QString, QString> const& shims)
    {
        QString const temp = QDir::tempPath();
        if (temp.isEmpty())
            return std::nullopt;
        QTemporaryDir dir(temp + QStringLiteral("/zeph_sh_guard_XXXXXX"));
        if (!dir.isValid())
            return std::nullopt;
        for (auto it = shims.begin(); it != shims.end(); ++it) {
            QFile file(dir.filePath(it.key()));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return std::nullopt;
            QByteArray const bytes = it.value().toUtf8();
            if (file.write(bytes) != bytes.size() || !file.flush())
                return std::nullopt;
            file.close();
            if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
                return std::nullopt;
        }
        // The folder lives as long as the application (commands started later find it on
        // PATH) and is removed when the process ends.
        static std::vector<std::unique_ptr<QTemporaryDir>> kept;
        QString const path = dir.path();
        kept.push_back(std::make_unique<QTemporaryDir>(std::move(dir)));
        return path;
    }

} // namespace

QMap<QString, QString> BashGuardProvision::environmentOverlay() const
{
    QStringList ids;
    for (qint64 pid : protectedPids)
        ids << QString::number(pid);
    QMap<QString, QString> overlay;
    overlay.insert(QStringLiteral("ZEPH_PROTECTED_PIDS"), ids.join(u' '));
    if (shimDir)
        overlay.insert(QStringLiteral("ZEPH_GUARD_SHIM_DIR"), *shimDir);
    return overlay;
}

QString guardSkipMessage() { return QStringLiteral("zeph: kill skipped protected pid(s) (gh-1763 bash-guard)"); }

QString buildPkillShim(QString const& realPgrep, QString const& realPkill)
{
    return fillTemplate(pkillShimTemplate(), realPkill, QString(), realPgrep);
}

QString buildKillallShim(QString const& realKillall, QString const& realPgrep)
{
    return fillTemplate(killallShimTemplate(), QString(), realKillall, realPgrep);
}

std::vector<qint64> protectedPidChain(qint64 ownPid, ProcessTable const& table, std::optional<qint64> ownGroup)
{
    std::vector<qint64> chain { ownPid };
    std::set<qint64> seen { ownPid };
    qint64 current = ownPid;
    while (chain.size() < maxProtectedChain) {
        auto parent = table.parentOf.find(current);
        if (parent == table.parentOf.end() || parent->second < 2 || seen.contains(parent->second))
            break;
        current = parent->second;
        chain.push_back(current);
        seen.insert(current);
    }
    if (ownGroup && *ownGroup > 1 && !seen.contains(*ownGroup))
        chain.push_back(*ownGroup);
    return chain;
}

std::vector<qint64> protectedPidChain()
{
    return protectedPidChain(qint64(::getpid()), readProcessTable(), qint64(::getpgrp()));
}

std::optional<BashGuardProvision> provisionBashGuard()
{
    BashGuardProvision provision;
    provision.protectedPids = protectedPidChain();
    QString const pgrep = QStandardPaths::findExecutable(QStringLiteral("pgrep"));
    if (pgrep.isEmpty())
        return provision;
    QMap<QString, QString> shims;
    QString const pkill = QStandardPaths::findExecutable(QStringLiteral("pkill"));
    if (!pkill.isEmpty())
        shims.insert(QStringLiteral("pkill"), buildPkillShim(pgrep, pkill));
    QString const killall = QStandardPaths::findExecutable(QStringLiteral("killall"));
    if (!killall.isEmpty())
        shims.insert(QStringLiteral("killall"), buildKillallShim(killall, pgrep));
    if (!shims.isEmpty())
        provision.shimDir = writeShimDir(shims);
    return provision;
}

} // namespace tessarin::agent_harness
