#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/shell/job_ids.h"
#include "app/packages/agent_harness/shell/job_log_ceiling.h"
#include "app/packages/agent_harness/shell/shell_job_registry.h"
#include "fake_shell.h"
#include "fixture_support.h"
#include "shell_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::agent_harness {
namespace {

    using namespace std::chrono_literals;

    TEST(ShellJobIdsTest, FormAndParts)
    {
        QString const first = newShellJobId(1);
        QString const second = newShellJobId(2);
        EXPECT_TRUE(first.startsWith("sh-1-"));
        EXPECT_TRUE(second.startsWith("sh-2-"));
        EXPECT_NE(first.mid(5), second.mid(5));
        auto parts = parseShellJobIdParts(QStringLiteral("sh-12-ab-cd"));
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->number, 12);
        EXPECT_EQ(parts->rest, "ab-cd");
        for (char const* bad : { "sh--x", "sh-1-", "job-1-x", "sh-x-1", "" })
            EXPECT_FALSE(parseShellJobIdParts(QString::fromLatin1(bad)).has_value()) << bad;
    }

    TEST(ShellJobIdsTest, MatchingMistypedIds)
    {
        QStringList const retained { "sh-1-aaaa", "sh-2-bbbb", "sh-3-cccc", "sh-4-dddd" };
        auto near = matchShellJobId("sh-2-bbbx", retained);
        ASSERT_TRUE(std::holds_alternative<ShellJobIdUnique>(near));
        EXPECT_EQ(std::get<ShellJobIdUnique>(near).id, "sh-2-bbbb");

        auto unknown = matchShellJobId("sh-9-cccc", retained);
        ASSERT_TRUE(std::holds_alternative<ShellJobIdNoMatch>(unknown));
        EXPECT_EQ(
            std::get<ShellJobIdNoMatch>(unknown).suggestions, (QStringList { "sh-3-cccc", "sh-1-aaaa", "sh-2-bbbb" }));

        auto shapeless = matchShellJobId("job7", retained);
        EXPECT_TRUE(std::get<ShellJobIdNoMatch>(shapeless).suggestions.isEmpty());

        auto ambiguous = matchShellJobId("sh-5-x", { "sh-5-zz", "sh-5-aa", "sh-5-mm", "sh-5-bb" });
        ASSERT_TRUE(std::holds_alternative<ShellJobIdAmbiguous>(ambiguous));
        EXPECT_EQ(std::get<ShellJobIdAmbiguous>(ambiguous).ids, (QStringList { "sh-5-aa", "sh-5-bb", "sh-5-mm" }));

        // The same number always comes before any other id.
        EXPECT_LT(shellJobIdCloseness("sh-7-abc", "sh-7-zzzzzzzz"), shellJobIdCloseness("sh-7-abc", "sh-8-abc"));
        EXPECT_EQ(editDistance(u"kitten", u"sitting"), 3);
        EXPECT_EQ(editDistance(u"", u"abc"), 3);
        EXPECT_EQ(editDistance(u"same", u"same"), 0);
    }

    TEST(ShellJobIdsTest, LabelsAgesAndTails)
    {
        QString const line = QString(120, u'a') + QString(60, u'b') + QString(120, u'c');
        EXPECT_EQ(shellJobCommandLabel(line), QString(120, u'a') + " […60 chars…] " + QString(120, u'c'));
        EXPECT_EQ(shellJobCommandLabel("  echo   hi \n"), "echo hi");
        QString const twoForty = QString(240, u'x');
        EXPECT_EQ(shellJobCommandLabel(twoForty), twoForty);
        QString const script = QString(100, u'f') + "\n" + QString(30, u's') + "\n" + "last";
        EXPECT_EQ(shellJobCommandLabel(script), QString(100, u'f') + " […36 chars…]");
        // A cut never splits a surrogate pair.
        QString const emoji = QString(119, u'a') + QStringLiteral("😀") + QString(200, u'z');
        EXPECT_TRUE(shellJobCommandLabel(emoji).startsWith(QString(119, u'a') + " […"));

        EXPECT_EQ(shellJobSettledAgo(500ms), "just now");
        EXPECT_EQ(shellJobSettledAgo(59s), "59s ago");
        EXPECT_EQ(shellJobSettledAgo(90min), "1h ago");
        EXPECT_EQ(shellJobSettledAgo(24h), "1d ago");
        EXPECT_EQ(shellJobSettledAgo(23h + 59min), "23h ago");

        EXPECT_EQ(tailOfContent("a\nb\nc\n", 2), "b\nc");
        EXPECT_EQ(tailOfContent("a\nb\nc\n", 0), "");
        EXPECT_EQ(tailOfContent("a\nb  \n\n", 5), "a\nb");
        EXPECT_EQ(tailOfContent("", 3), "");
    }

    class ShellJobRegistryTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;
        // The free space of the machine's disk plays no part unless a test asks for it.
        std::shared_ptr<LocalShell> shell = std::make_shared<LocalShell>(testing::unknownFreeSpace());

        ShellJobRegistryPtr registry(std::optional<QString> logDir = std::nullopt)
        {
            auto env = std::make_shared<LocalExecutionEnv>(
                std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}), shell);
            return std::make_shared<ShellJobRegistry>(env, logDir);
        }

        ShellJobEntryPtr start(ShellJobRegistry& jobs, QString const& command, ShellExecOptions options = {})
        {
            options.cwd = dir.path();
            auto entry = QCoro::waitFor(jobs.start(command, options));
            EXPECT_TRUE(entry.has_value()) << (entry ? "" : entry.error().text().toStdString());
            return entry ? entry->entry : nullptr;
        }

        static void settle(ShellJobEntry const& entry)
        {
            ASSERT_TRUE(testing::waitUntil([&] { return entry.settledAt.has_value(); }, 10000));
        }

        static QByteArray logOf(ShellJobEntry const& entry)
        {
            QFile file(entry.job->logPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
    };

    TEST_F(ShellJobRegistryTest, JobsLogInterleavedOutputAndSettle)
    {
        auto jobs = registry();
        ShellExecOptions options;
        options.stdin = QStringLiteral("piped");
        auto entry = start(*jobs, QStringLiteral("echo out; sleep 0.1; echo err >&2; sleep 0.1; cat"), options);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->id().startsWith("sh-1-"));
        EXPECT_TRUE(entry->isRunning());
        EXPECT_EQ(entry->job->logPath(), dir.path() + "/.zephh/bash_jobs/" + entry->id() + ".log");
        settle(*entry);
        EXPECT_EQ(entry->exitCode(), 0);
        EXPECT_FALSE(entry->stopReason().has_value());
        EXPECT_FALSE(entry->job->logBroken());
        EXPECT_EQ(logOf(*entry), "out\nerr\npiped");
        EXPECT_EQ(QCoro::waitFor(jobs->tail(entry->id(), 2)).value(), "err\npiped");
        EXPECT_EQ(QCoro::waitFor(jobs->tail("sh-9-x", 2)).error().text(), "Bad state: unknown background job: sh-9-x");
        EXPECT_FALSE(QCoro::waitFor(jobs->tailFromLog(dir.filePath("missing.log"), 2)).has_value());

        auto second = start(*jobs, QStringLiteral("exit 4"));
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->id().startsWith("sh-2-"));
        settle(*second);
        EXPECT_EQ(second->exitCode(), 4);
    }

    TEST_F(ShellJobRegistryTest, TimeoutAndStopRecordTheirReasons)
    {
        auto jobs = registry();
        ShellExecOptions options;
        options.timeout = 300ms;
        auto timed = start(*jobs, QStringLiteral("sleep 30"), options);
        auto stopped = start(*jobs, QStringLiteral("sleep 30 & echo $! > child; wait"));
        ASSERT_TRUE(timed && stopped);
        settle(*timed);
        EXPECT_EQ(timed->stopReason(), QStringLiteral("timeout"));

        ASSERT_TRUE(testing::waitUntil([&] { return QFile::exists(dir.filePath("child")); }));
        QCoro::waitFor(stopped->stop());
        settle(*stopped);
        EXPECT_EQ(stopped->stopReason(), QStringLiteral("stopped"));
        QFile child(dir.filePath("child"));
        ASSERT_TRUE(child.open(QIODevice::ReadOnly));
        EXPECT_TRUE(testing::waitGone(child.readAll().trimmed().toLongLong()));

        // Stopping an exited job changes nothing.
        auto done = start(*jobs, QStringLiteral("true"));
        settle(*done);
        QCoro::waitFor(done->stop());
        EXPECT_FALSE(done->stopReason().has_value());
    }

    TEST_F(ShellJobRegistryTest, StartFailuresAndBrokenLogFolders)
    {
        QFile blocker(dir.filePath("blocked"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        auto jobs = registry(blocker.fileName());
        ShellExecOptions options;
        options.cwd = dir.path();
        auto failed = QCoro::waitFor(jobs->start(QStringLiteral("true"), options));
        ASSERT_FALSE(failed.has_value());
        EXPECT_TRUE(failed.error().message.startsWith("cannot open job log file "))
            << failed.error().message.toStdString();
        EXPECT_TRUE(jobs->jobs().empty());
    }

    TEST_F(ShellJobRegistryTest, LowDiskSpaceLeavesANote)
    {
        LocalShellSettings lowSpace;
        lowSpace.freeSpaceProbe = [](QString const&) { return std::optional<qint64>(5); };
        shell = std::make_shared<LocalShell>(lowSpace);
        auto jobs = registry();
        auto entry = start(*jobs, QStringLiteral("echo hello"));
        ASSERT_TRUE(entry);
        settle(*entry);
        EXPECT_TRUE(entry->job->logSuspended());
        EXPECT_TRUE(logOf(*entry).isEmpty());
        EXPECT_EQ(QCoro::waitFor(jobs->tail(entry->id(), 5)).value(), jobLogSuspendedNote());
    }

    TEST_F(ShellJobRegistryTest, FailedLogWritesMarkTheLogBrokenAndTheJobStillSettles)
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
            GTEST_SKIP() << "no /dev/full to write to";
        ShellExecOptions options;
        options.cwd = dir.path();
        auto started = QCoro::waitFor(shell->startShellJob(
            QStringLiteral("echo lost"), QStringLiteral("sh-1-x"), QStringLiteral("/dev/full"), options));
        ASSERT_TRUE(started.has_value());
        QCoro::waitFor(started->job->settled());
        EXPECT_TRUE(started->job->logBroken());
        EXPECT_EQ(started->job->exitCode(), 0);
    }

    TEST(ShellJobRetentionTest, KeepsTheNewestHundredFinishedJobs)
    {
        auto fake = std::make_shared<testing::FakeShell>();
        auto env = std::make_shared<LocalExecutionEnv>(
            std::make_shared<LocalFileSystem>(QDir::tempPath(), ProtectedPaths {}), fake);
        ShellJobRegistry jobs(env, QDir::tempPath());
        ShellExecOptions options;
        std::vector<ShellJobEntryPtr> started;
        for (int i = 0; i < 102; ++i)
            started.push_back(QCoro::waitFor(jobs.start(QStringLiteral("job %1").arg(i), options))->entry);
        // One job runs on; the others finish in order.
        for (int i = 0; i < 101; ++i) {
            fake->jobs[std::size_t(i)]->finish(0);
            ASSERT_TRUE(testing::waitUntil([&] { return started[std::size_t(i)]->settledAt.has_value(); }));
        }
        ASSERT_EQ(jobs.jobs().size(), 101u);
        EXPECT_FALSE(jobs.job(started[0]->id()));
        EXPECT_EQ(jobs.prunedLogPath(started[0]->id()), started[0]->job->logPath());
        EXPECT_TRUE(jobs.job(started[101]->id()));
        EXPECT_FALSE(jobs.prunedLogPath(started[1]->id()).has_value());

        // A lookup by number resolves the only retained job with it, or suggests the closest.
        auto near = jobs.lookup(QStringLiteral("sh-5-nope"));
        ASSERT_TRUE(std::holds_alternative<ShellJobNearMiss>(near));
        EXPECT_EQ(std::get<ShellJobNearMiss>(near).entry, started[4]);
        auto gone = jobs.lookup(started[0]->id());
        ASSERT_TRUE(std::holds_alternative<ShellJobUnknownId>(gone));
        EXPECT_EQ(std::get<ShellJobUnknownId>(gone).suggestions.size(), 3);

        // The application's quit stops the running job at once.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
        EXPECT_TRUE(fake->jobs[101]->stoppedNow);
        EXPECT_FALSE(fake->jobs[100]->stoppedNow);
    }

    TEST(AgentJobLogFolderTest, PrivateOwnedAndSwept)
    {
        QString const cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QString const folder = cache + "/agent-jobs";
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QFile old(folder + "/old.log");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.setFileTime(QDateTime::currentDateTime().addDays(-8), QFileDevice::FileModificationTime);
        old.close();
        QFile fresh(folder + "/fresh.log");
        ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
        fresh.close();

        auto made = agentJobLogFolder();
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(*made, folder);
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_FALSE(QFile::exists(folder + "/old.log"));
        EXPECT_TRUE(QFile::exists(folder + "/fresh.log"));

        // A link in its place is not taken for the folder.
        QDir(folder).removeRecursively();
        QTemporaryDir elsewhere;
        ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
        EXPECT_FALSE(agentJobLogFolder().has_value());
        QFile::remove(folder);
    }

} // namespace
} // namespace tessarin::agent_harness
