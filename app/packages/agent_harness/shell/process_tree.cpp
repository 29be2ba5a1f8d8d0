#include "app/packages/agent_harness/shell/process_tree.h"

#include "app/packages/agent_harness/one_shot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <deque>
#include <set>
#include <signal.h>
#include <thread>

namespace tessarin::agent_harness {

namespace {

    constexpr std::chrono::milliseconds gracePeriod { 400 };

    std::optional<qint64> parseId(QByteArrayView text)
    {
        bool ok = false;
        qint64 const value = text.toLongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

    void signalAll(std::vector<qint64> const& pids, int signal)
    {
        for (qint64 pid : pids) {
            if (pid > 1)
                ::kill(pid_t(pid), signal);
        }
    }

    std::vector<qint64> treeOf(qint64 pid) { return descendantsOf(pid, readProcessTable()); }

} // namespace

std::optional<StatFields> parseStatLine(QByteArrayView line)
{
    qsizetype const close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    QList<QByteArray> const fields = line.sliced(close + 1).toByteArray().trimmed().split(' ');
    // After the name: state, ppid, pgrp.
    if (fields.size() < 3)
        return std::nullopt;
    auto parent = parseId(fields[1]);
    auto group = parseId(fields[2]);
    if (!parent || !group)
        return std::nullopt;
    return StatFields { *parent, *group };
}

std::optional<StatFields> processStat(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseStatLine(file.read(4096));
}

ProcessTable readProcessTable()
{
    ProcessTable table;
    QStringList const names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (QString const& name : names) {
        bool ok = false;
        qint64 const pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        if (auto stat = processStat(pid))
            table.parentOf[pid] = stat->parent;
    }
    return table;
}

ProcessTable parseProcessTable(QString const& text)
{
    ProcessTable table;
    for (QStringView line : QStringView(text).split(u'\n')) {
        auto fields = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 2)
            continue;
        bool okPid = false;
        bool okParent = false;
        qint64 const pid = fields[0].toLongLong(&okPid);
        qint64 const parent = fields[1].toLongLong(&okParent);
        if (okPid && okParent)
            table.parentOf[pid] = parent;
    }
    return table;
}

std::vector<qint64> descendantsOf(qint64 pid, ProcessTable const& table)
{
    if (!table.parentOf.contains(pid))
        return {};
    std::map<qint64, std::vector<qint64>> children;
    for (auto const& [child, parent] : table.parentOf)
        children[parent].push_back(child);
    std::vector<qint64> order { pid };
    std::set<qint64> seen { pid };
    std::deque<qint64> queue { pid };
    while (!queue.empty()) {
        qint64 const current = queue.front();
        queue.pop_front();
        auto found = children.find(current);
        if (found == children.end())
            continue;
        for (qint64 child : found->second) {
            if (seen.insert(child).second) {
                order.push_back(child);
                queue.push_back(child);
            }
        }
    }
    return order;
}

void startKillTree(qint64 pid, bool ownProcessGroup, std::function<void()> done)
{
    if (pid <= 1) {
        if (done)
            done();
        return;
    }
    if (ownProcessGroup) {
        ::kill(-pid_t(pid), SIGTERM);
    } else {
        std::vector<qint64> const tree = treeOf(pid);
        if (tree.empty()) {
            if (done)
                done();
            return;
        }
        signalAll(tree, SIGTERM);
    }
    QTimer::singleShot(gracePeriod, QCoreApplication::instance(), [pid, ownProcessGroup, done = std::move(done)] {
        if (ownProcessGroup)
            ::kill(-pid_t(pid), SIGKILL);
        else
            signalAll(treeOf(pid), SIGKILL);
        if (done)
            done();
    });
}

QCoro::Task<void> killTree(qint64 pid, bool ownProcessGroup)
{
    OneShot<bool> finished;
    startKillTree(pid, ownProcessGroup, [finished] { finished.set(true); });
    co_await finished;
}

void killTreeNow(qint64 pid, bool ownProcessGroup)
{
    if (pid <= 1)
        return;
    if (ownProcessGroup) {
        ::kill(-pid_t(pid), SIGTERM);
        std::this_thread::sleep_for(gracePeriod);
        ::kill(-pid_t(pid), SIGKILL);
        return;
    }
    std::vector<qint64> const tree = treeOf(pid);
    if (tree.empty())
        return;
    signalAll(tree, SIGTERM);
    std::this_thread::sleep_for(gracePeriod);
    signalAll(treeOf(pid), SIGKILL);
}

} // namespace tessarin::agent_harness
