#include "app/packages/agent_harness/shell/shell_job_registry.h"

#include "app/packages/agent_harness/shell/job_log_ceiling.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::agent_harness {

namespace {

    constexpr qint64 logRetentionDays = 7;

    Shell& shellOf(ExecutionEnv const& env) { return *env.shell(); }

    void removeOldLogs(QString const& folder)
    {
        QDateTime const cutoff = QDateTime::currentDateTime().addDays(-logRetentionDays);
        QDirIterator it(folder, { QStringLiteral("*.log") }, QDir::Files | QDir::NoSymLinks);
        while (it.hasNext()) {
            it.next();
            if (it.fileInfo().lastModified() < cutoff)
                QFile::remove(it.filePath());
        }
    }

    // The folder is ours only when it is a real folder (no link), owned by this user and
    // closed to everyone else.
    bool ownedPrivateFolder(QString const& path)
    {
        struct stat info { };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return false;
        if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            return false;
        if ((info.st_mode & 0077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
            return false;
        return true;
    }

} // namespace

QString withSuspensionNote(QString const& text, ShellJob const& job)
{
    if (!job.logSuspended())
        return text;
    return text.isEmpty() ? jobLogSuspendedNote() : text + u'\n' + jobLogSuspendedNote();
}

std::optional<QString> agentJobLogFolder()
{
    QString const cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return std::nullopt;
    QString const folder = cache + QStringLiteral("/agent-jobs");
    QDir().mkpath(cache);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!ownedPrivateFolder(folder))
        return std::nullopt;
    static bool swept = false;
    if (!std::exchange(swept, true))
        removeOldLogs(folder);
    return folder;
}

ShellJobRegistry::ShellJobRegistry(ExecutionEnvPtr env, std::optional<QString> logDir)
    : m_env(std::move(env))
    , m_logDir(std::move(logDir))
{
    // Jobs live in sessions of their own and would outlive the application.
    if (!QCoreApplication::instance())
        return;
    m_quitConnection = QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [alive = std::weak_ptr<bool>(m_alive), this] {
            if (alive.expired())
                return;
            for (auto const& entry : m_entries) {
                if (entry->isRunning())
                    entry->job->stopNow();
            }
        });
}

ShellJobRegistry::~ShellJobRegistry() { QObject::disconnect(m_quitConnection); }

QString ShellJobRegistry::logFolder() const
{
    return m_logDir.value_or(m_env->cwd() + QStringLiteral("/.zephh/bash_jobs"));
}

QCoro::Task<std::expected<StartedJobEntry, ToolFailure>> ShellJobRegistry::start(
    QString command, ShellExecOptions options)
{
    qint64 const number = m_nextNumber++;
    QString const id = newShellJobId(number);
    QString const folder = logFolder();
    // A failure here shows when the log file is opened.
    co_await m_env->createDir(folder);
    QString const logPath = folder + u'/' + id + QStringLiteral(".log");
    ShellExecOptions jobOptions { options.cwd, options.timeout, nullptr, options.stdin };
    std::weak_ptr<bool> alive = m_alive;
    auto started = co_await shellOf(*m_env).startShellJob(command, id, logPath, jobOptions);
    if (!started)
        co_return std::unexpected(ToolFailure::state(started.error().message));
    if (alive.expired()) {
        // The run ended while the job started: nobody would ever stop it.
        started->job->stopNow();
        co_return std::unexpected(ToolFailure::state(QStringLiteral("the job registry was closed")));
    }
    auto entry = std::make_shared<ShellJobEntry>();
    entry->job = started->job;
    entry->startedAt = QDateTime::currentDateTime();
    entry->timeout = options.timeout;
    m_entries.push_back(entry);
    std::weak_ptr<ShellJobEntry> weakEntry = entry;
    entry->job->whenSettled([this, alive, weakEntry] {
        // One more turn of the event loop lets waiters of the same settle see the job first.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, weakEntry] {
            auto entry = weakEntry.lock();
            if (!alive.expired() && entry)
                settle(entry);
        });
    });
    co_return StartedJobEntry { entry };
}

void ShellJobRegistry::settle(ShellJobEntryPtr const& entry)
{
    if (!entry->settledAt)
        entry->settledAt = QDateTime::currentDateTime();
    gcExitedJobs();
}

void ShellJobRegistry::gcExitedJobs()
{
    std::vector<std::pair<qsizetype, ShellJobEntryPtr>> exited;
    for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i) {
        if (!m_entries[std::size_t(i)]->isRunning())
            exited.emplace_back(i, m_entries[std::size_t(i)]);
    }
    if (qsizetype(exited.size()) <= retainedFinishedJobs)
        return;
    auto settledMs
        = [](ShellJobEntry const& entry) { return entry.settledAt ? entry.settledAt->toMSecsSinceEpoch() : qint64(0); };
    std::stable_sort(exited.begin(), exited.end(),
        [&](auto const& a, auto const& b) { return settledMs(*a.second) < settledMs(*b.second); });
    std::size_t const drop = exited.size() - std::size_t(retainedFinishedJobs);
    for (std::size_t i = 0; i < drop; ++i) {
        ShellJobEntryPtr const& gone = exited[i].second;
        m_prunedLogs.insert(gone->id(), gone->job->logPath());
        std::erase(m_entries, gone);
    }
}

ShellJobEntryPtr ShellJobRegistry::job(QString const& id) const
{
    for (auto const& entry : m_entries) {
        if (entry->id() == id)
            return entry;
    }
    return nullptr;
}

ShellJobLookup ShellJobRegistry::lookup(QString const& id) const
{
    if (auto entry = job(id))
        return ShellJobHit { id, entry };
    QStringList ids;
    for (auto const& entry : m_entries)
        ids << entry->id();
    ShellJobIdMatch const match = matchShellJobId(id, ids);
    if (auto const* unique = std::get_if<ShellJobIdUnique>(&match))
        return ShellJobNearMiss { id, job(unique->id) };
    if (auto const* ambiguous = std::get_if<ShellJobIdAmbiguous>(&match)) {
        std::vector<ShellJobEntryPtr> entries;
        for (QString const& other : ambiguous->ids)
            entries.push_back(job(other));
        return ShellJobPrefixAmbiguous { id, std::move(entries) };
    }
    return ShellJobUnknownId { id, std::get<ShellJobIdNoMatch>(match).suggestions };
}

QCoro::Task<std::expected<QString, ToolFailure>> ShellJobRegistry::tail(QString id, qint64 lines) const
{
    ShellJobEntryPtr const entry = job(id);
    if (!entry)
        co_return std::unexpected(ToolFailure::state(QStringLiteral("unknown background job: ") + id));
    auto const content = co_await m_env->readTextFile(entry->job->logPath());
    co_return withSuspensionNote(content ? tailOfContent(*content, lines) : QString(), *entry->job);
}

QCoro::Task<std::optional<QString>> ShellJobRegistry::tailFromLog(QString path, qint64 lines) const
{
    auto const content = co_await m_env->readTextFile(path);
    if (!content)
        co_return std::nullopt;
    co_return tailOfContent(*content, lines);
}

std::optional<QString> ShellJobRegistry::prunedLogPath(QString const& id) const
{
    auto found = m_prunedLogs.find(id);
    return found == m_prunedLogs.end() ? std::nullopt : std::optional(found.value());
}

void ShellJobRegistry::stopRunningJobs()
{
    for (auto const& entry : m_entries) {
        if (entry->isRunning())
            // Nothing waits for the stop; the task finishes on its own.
            [[maybe_unused]]
            QCoro::Task<void> stopping = entry->stop();
    }
}

} // namespace tessarin::agent_harness
