#pragma once

// A shell whose jobs the test finishes by hand: registry and tool tests run without child
// processes where the processes themselves are not the point.

#include "app/packages/agent_harness/shell/shell.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <vector>

namespace tessarin::agent_harness::testing {

class FakeJob final : public ShellJob {
public:
    FakeJob(QString command, QString id, QString logPath)
        : m_id(std::move(id))
        , m_command(std::move(command))
        , m_logPath(std::move(logPath))
    {
    }

    QString const& id() const override { return m_id; }
    QString const& command() const override { return m_command; }
    QString const& logPath() const override { return m_logPath; }
    std::optional<int> exitCode() const override { return m_exitCode; }
    std::optional<QString> const& stopReason() const override { return m_stopReason; }
    bool logBroken() const override { return false; }
    bool logSuspended() const override { return false; }
    bool isSettled() const override { return m_settled; }
    void whenSettled(std::function<void()> callback) override
    {
        if (m_settled)
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(callback), Qt::QueuedConnection);
        else
            m_waiters.push_back(std::move(callback));
    }
    QCoro::Task<void> stop() override
    {
        if (m_exitCode)
            co_return;
        if (!m_stopReason)
            m_stopReason = QStringLiteral("stopped");
        finish(143);
    }
    void stopNow() override { stoppedNow = true; }

    void finish(int code)
    {
        m_exitCode = code;
        m_settled = true;
        for (auto& waiter : std::exchange(m_waiters, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(waiter), Qt::QueuedConnection);
    }

    bool stoppedNow = false;

private:
    QString m_id;
    QString m_command;
    QString m_logPath;
    std::optional<int> m_exitCode;
    std::optional<QString> m_stopReason;
    bool m_settled = false;
    std::vector<std::function<void()>> m_waiters;
};

class FakeShell final : public Shell {
public:
    QCoro::Task<Result<ShellExecResult, ExecutionError>> exec(QString, ShellExecOptions) override
    {
        co_return std::unexpected(
            ExecutionError { ExecutionErrorCode::spawnError, QStringLiteral("no processes here"), {}, {}, {} });
    }
    QCoro::Task<Result<StartedShellJob, ExecutionError>> startShellJob(
        QString command, QString id, QString logPath, ShellExecOptions) override
    {
        auto job = std::make_shared<FakeJob>(std::move(command), std::move(id), std::move(logPath));
        jobs.push_back(job);
        co_return StartedShellJob { job };
    }

    std::vector<std::shared_ptr<FakeJob>> jobs;
};

} // namespace tessarin::agent_harness::testing
