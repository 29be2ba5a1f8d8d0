#include "app/packages/agent_harness/shell/child_start.h"
#include "app/packages/agent_harness/shell/job_log_ceiling.h"
#include "app/packages/agent_harness/shell/local_shell.h"
#include "app/packages/agent_harness/shell/process_tree.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTimer>

namespace tessarin::agent_harness {

namespace {

    // How long an exited job waits for its output pipes before it closes its log.
    constexpr std::chrono::milliseconds settleDrain { 500 };

    class LocalShellJob final : public ShellJob, public std::enable_shared_from_this<LocalShellJob> {
    public:
        LocalShellJob(QString command, QString id, QString logPath, StartedChild child, std::unique_ptr<QFile> log,
            JobLogCeiling ceiling, bool ownGroup)
            : m_id(std::move(id))
            , m_command(std::move(command))
            , m_logPath(std::move(logPath))
            , m_child(std::move(child))
            , m_log(std::move(log))
            , m_ceiling(std::move(ceiling))
            , m_ownGroup(ownGroup)
        {
        }

        ~LocalShellJob() override
        {
            // A job is only dropped once settled or when the application ends; a process
            // still running then is left to its own session instead of being waited for.
            if (m_child.process && m_child.process->state() != QProcess::NotRunning) {
                m_child.process->disconnect();
                m_child.process.release()->setParent(nullptr);
            }
        }

        void begin(ShellExecOptions const& options)
        {
            std::weak_ptr<LocalShellJob> weak = weak_from_this();
            QProcess* process = m_child.process.get();
            QObject::connect(process, &QProcess::readyReadStandardOutput, process, [weak] {
                if (auto self = weak.lock())
                    self->fanOut(self->m_stdoutDecoder(self->m_child.process->readAllStandardOutput()));
            });
            QObject::connect(process, &QProcess::readyReadStandardError, process, [weak] {
                if (auto self = weak.lock())
                    self->fanOut(self->m_stderrDecoder(self->m_child.process->readAllStandardError()));
            });
            QObject::connect(process, &QProcess::finished, process, [weak] {
                if (auto self = weak.lock())
                    self->onExit();
            });
            if (options.timeout) {
                m_timer.setSingleShot(true);
                QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [weak] {
                    if (auto self = weak.lock())
                        self->stopFor(QStringLiteral("timeout"));
                });
                m_timer.start(*options.timeout);
            }
            if (options.cancelToken) {
                options.cancelToken->addCallback([weak] {
                    if (auto self = weak.lock())
                        self->stopFor(QStringLiteral("cancelled"));
                });
            }
            feedStdin(*process, options.stdin);
        }

        QString const& id() const override { return m_id; }
        QString const& command() const override { return m_command; }
        QString const& logPath() const override { return m_logPath; }
        std::optional<int> exitCode() const override { return m_exitCode; }
        std::optional<QString> const& stopReason() const override { return m_stopReason; }
        bool logBroken() const override { return m_logBroken; }
        bool logSuspended() const override { return m_ceiling.suspended(); }
        bool isSettled() const override { return m_settled; }

        void whenSettled(std::function<void()> callback) override
        {
            if (m_settled) {
                QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(callback), Qt::QueuedConnection);
                return;
            }
            m_settleWaiters.push_back(std::move(callback));
        }

        QCoro::Task<void> stop() override
        {
            if (m_exitCode)
                co_return;
            if (!m_stopReason)
                m_stopReason = QStringLiteral("stopped");
            auto keep = shared_from_this();
            co_await killTree(m_child.pid, m_ownGroup);
            if (!m_exitCode && m_child.process)
                m_child.process->terminate();
        }

        void stopNow() override
        {
            if (m_exitCode)
                return;
            if (!m_stopReason)
                m_stopReason = QStringLiteral("stopped");
            killTreeNow(m_child.pid, m_ownGroup);
        }

    private:
        void stopFor(QString reason)
        {
            if (m_exitCode)
                return;
            if (!m_stopReason)
                m_stopReason = std::move(reason);
            // The stop finishes on its own; the job keeps itself alive meanwhile.
            auto self = shared_from_this();
            startKillTree(m_child.pid, m_ownGroup, [self] {
                if (!self->m_exitCode && self->m_child.process)
                    self->m_child.process->terminate();
            });
        }

        void fanOut(QString const& piece)
        {
            if (m_logBroken || !m_log || piece.isEmpty())
                return;
            for (JobLogWrite const& write : m_ceiling.ingest(piece.toUtf8())) {
                if (!apply(write)) {
                    m_logBroken = true;
                    return;
                }
            }
        }

        bool apply(JobLogWrite const& write)
        {
            if (!write.offset)
                return m_log->seek(m_log->size()) && m_log->write(write.bytes) == write.bytes.size();
            return m_log->seek(*write.offset) && m_log->write(write.bytes) == write.bytes.size() && m_log->flush()
                && m_log->resize(*write.offset + write.bytes.size());
        }

        void onExit()
        {
            QProcess& process = *m_child.process;
            m_exitCode = childExitCode(process);
            m_timer.stop();
            // Qt has read what the pipes held when the child died and closed them; what is
            // left in its buffers is the last of the output.
            fanOut(m_stdoutDecoder(process.readAllStandardOutput()));
            fanOut(m_stderrDecoder(process.readAllStandardError()));
            auto self = shared_from_this();
            QTimer::singleShot(0, QCoreApplication::instance(), [self] { self->closeLog(); });
        }

        void closeLog()
        {
            if (m_log) {
                if (!m_logBroken) {
                    if (auto last = m_ceiling.settleFlush(); last && !apply(*last))
                        m_logBroken = true;
                }
                if (!m_log->flush())
                    m_logBroken = true;
                m_log->close();
            }
            m_child.scriptDir.reset();
            m_settled = true;
            for (auto& waiter : std::exchange(m_settleWaiters, {}))
                QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(waiter), Qt::QueuedConnection);
        }

        QString m_id;
        QString m_command;
        QString m_logPath;
        StartedChild m_child;
        std::unique_ptr<QFile> m_log;
        JobLogCeiling m_ceiling;
        bool m_ownGroup = false;
        QStringDecoder m_stdoutDecoder { QStringDecoder::Utf8 };
        QStringDecoder m_stderrDecoder { QStringDecoder::Utf8 };
        QTimer m_timer;
        std::optional<int> m_exitCode;
        std::optional<QString> m_stopReason;
        bool m_logBroken = false;
        bool m_settled = false;
        std::vector<std::function<void()>> m_settleWaiters;
    };

} // namespace

QCoro::Task<Result<StartedShellJob, ExecutionError>> LocalShell::startShellJob(
    QString command, QString id, QString logPath, ShellExecOptions options)
{
    if (options.cancelToken && options.cancelToken->isCancelled())
        co_return std::unexpected(
            ExecutionError { ExecutionErrorCode::aborted, QStringLiteral("aborted"), {}, {}, {} });
    QString const folder = QFileInfo(logPath).absolutePath();
    FreeSpaceProbe const probe = m_settings.freeSpaceProbe;
    JobLogCeiling ceiling([probe, folder]() -> std::optional<qint64> { return probe ? probe(folder) : std::nullopt; });
    bool const ownGroup = ownProcessGroup();
    auto started = startGuardedChild(command, options.cwd, ownGroup);
    if (!started)
        co_return std::unexpected(started.error());
    auto log = std::make_unique<QFile>(logPath);
    // Not opened for appending: the window of a long log is rewritten at its offset.
    if (!log->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        started->process->terminate();
        started->process->waitForFinished(1000);
        co_return std::unexpected(ExecutionError { ExecutionErrorCode::spawnError,
            QStringLiteral("cannot open job log file ") + logPath + QStringLiteral(": ") + log->errorString(),
            log->errorString(), {}, {} });
    }
    auto job = std::make_shared<LocalShellJob>(std::move(command), std::move(id), std::move(logPath),
        std::move(*started), std::move(log), std::move(ceiling), ownGroup);
    job->begin(options);
    co_return StartedShellJob { job };
}

} // namespace tessarin::agent_harness
