#include "shell_fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>
#include <signal.h>

namespace tessarin::agent_harness::testing {

bool processAlive(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray const line = file.readAll();
    qsizetype const close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool waitGone(qint64 pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (processAlive(pid)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}

Victims::Victims()
{
    // Process names are cut to 15 characters; the unique part must survive the cut.
    m_name = QStringLiteral("zv") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    m_path = m_dir.filePath(m_name);
    QFile::copy(QStringLiteral("/bin/sleep"), m_path);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

Victims::~Victims()
{
    for (auto& process : m_processes) {
        if (process->processId() > 1)
            ::kill(pid_t(process->processId()), SIGKILL);
        process->waitForFinished(2000);
    }
}

qint64 Victims::start(bool ownGroup)
{
    auto process = std::make_unique<QProcess>();
    if (ownGroup)
        process->start(QStringLiteral("setsid"), { m_path, QStringLiteral("60") });
    else
        process->start(m_path, { QStringLiteral("60") });
    process->waitForStarted();
    qint64 const pid = process->processId();
    m_processes.push_back(std::move(process));
    return pid;
}

LocalShellSettings unknownFreeSpace()
{
    LocalShellSettings settings;
    settings.freeSpaceProbe = [](QString const&) { return std::optional<qint64>(); };
    return settings;
}

ShellRun runSh(QString const& script, QProcessEnvironment const& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script });
    process.waitForFinished(10000);
    return { QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()),
        process.exitCode() };
}

} // namespace tessarin::agent_harness::testing
