#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/shell/bash_job_tool.h"
#include "fake_shell.h"
#include "fixture_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    class BashJobToolTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;
        std::shared_ptr<testing::FakeShell> shell = std::make_shared<testing::FakeShell>();
        ShellJobRegistryPtr jobs = std::make_shared<ShellJobRegistry>(
            std::make_shared<LocalExecutionEnv>(
                std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}), shell),
            dir.path());
        AgentToolPtr tool = bashJobTool(jobs);

        ShellJobEntryPtr start(QString const& command, QByteArray const& log = {})
        {
            auto entry = QCoro::waitFor(jobs->start(command, ShellExecOptions { dir.path(), {}, {}, {} }))->entry;
            QFile file(entry->job->logPath());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(log);
            return entry;
        }

        void finish(ShellJobEntryPtr const& entry, int code)
        {
            for (auto const& job : shell->jobs) {
                if (job->id() == entry->id())
                    job->finish(code);
            }
            ASSERT_TRUE(testing::waitUntil([&] { return entry->settledAt.has_value(); }));
        }

        QString run(Json args)
        {
            auto outcome = QCoro::waitFor(tool->execute(std::move(args), {}, std::nullopt));
            return outcome ? outcome->joinedText() : QStringLiteral("error: ") + outcome.error().text();
        }
        static QString mistyped(QString const& id) { return id.left(id.indexOf(u'-', 3) + 1) + "zzzz"; }
    };

    TEST_F(BashJobToolTest, EmptyRegistryAndArgumentFailures)
    {
        EXPECT_EQ(run({ { "action", "status" } }), "No background jobs this session.");
        EXPECT_EQ(run({ { "action", "output" }, { "id", "sh-3-abc" } }),
            "Job id sh-3-abc was never registered in this session — do not retry it. No jobs are retained this "
            "session.");
        EXPECT_EQ(run({ { "action", "output" } }), "error: bash_job output requires an id");
        EXPECT_EQ(run({ { "action", "stop" } }), "error: bash_job stop requires an id");
        EXPECT_EQ(run({ { "action", "restart" } }), "error: unknown bash_job action: restart");
        for (char const* action : { "status", "output", "stop" })
            EXPECT_EQ(run({ { "action", action }, { "id", "job7" } }), "error: unknown background job: job7") << action;
    }

    TEST_F(BashJobToolTest, ExactAndMistypedIds)
    {
        ShellJobEntryPtr const running = start("npm run dev", "l1\nl2\nl3\n");
        ShellJobEntryPtr const done = start("make", "built\n");
        finish(done, 2);

        QString const line = running->id() + ": running — npm run dev (log: " + running->job->logPath() + ")";
        EXPECT_EQ(run({ { "action", "status" }, { "id", running->id().toStdString() } }), line);
        EXPECT_EQ(running->pollCount, 1);
        EXPECT_EQ(run({ { "action", "output" }, { "id", running->id().toStdString() }, { "lines", 2.9 } }), "l2\nl3");
        EXPECT_EQ(run({ { "action", "output" }, { "id", done->id().toStdString() } }),
            "built\n" + done->id() + " already exited (exit code 2, just now).");

        QString const wrong = mistyped(running->id());
        EXPECT_EQ(run({ { "action", "status" }, { "id", wrong.toStdString() } }),
            "Job id " + wrong + " was not found — resolved to " + running->id() + " (same sh-<n>- prefix).\n" + line
                + "\n" + running->id() + " is still running — use " + running->id() + " for further calls.");
        EXPECT_EQ(run({ { "action", "output" }, { "id", mistyped(done->id()).toStdString() } }),
            "Job id " + mistyped(done->id()) + " was not found — resolved to " + done->id()
                + " (same sh-<n>- prefix).\nbuilt\n" + done->id()
                + " already exited (exit code 2, just now) — stop polling the stale id.");
        EXPECT_EQ(running->pollCount, 3);

        // Stop never acts on a guess.
        QString const refused = run({ { "action", "stop" }, { "id", wrong.toStdString() } });
        EXPECT_TRUE(refused.startsWith("Unknown background job: " + wrong
            + " — stop requires the exact job id (it never acts on a resolved guess). Closest retained job ids:\n- "
            + line));
        EXPECT_TRUE(running->isRunning());
        EXPECT_EQ(run({ { "action", "stop" }, { "id", done->id().toStdString() } }),
            done->id() + " already finished (exit code 2)");
        EXPECT_EQ(run({ { "action", "stop" }, { "id", running->id().toStdString() } }), "Stopped " + running->id());
        EXPECT_EQ(running->stopReason(), QStringLiteral("stopped"));
        EXPECT_EQ(running->pollCount, 3);
    }

    TEST_F(BashJobToolTest, ListingsAndCompactedJobs)
    {
        std::vector<ShellJobEntryPtr> exited;
        for (int i = 0; i < 25; ++i)
            exited.push_back(start(QStringLiteral("task %1").arg(i), "out\n"));
        ShellJobEntryPtr const running = start("serve");
        for (auto const& entry : exited)
            finish(entry, 0);

        QStringList const lines = run({ { "action", "status" } }).split(u'\n');
        ASSERT_EQ(lines.size(), 22);
        EXPECT_TRUE(lines[0].startsWith(running->id() + ": running"));
        EXPECT_EQ(lines.back(),
            "… 5 more exited job(s) not shown (25 exited total, logs stay in " + dir.path()
                + "/) — pass all: true to list every job.");
        EXPECT_EQ(run({ { "action", "status" }, { "all", true } }).split(u'\n').size(), 26);
        EXPECT_EQ(running->pollCount, 2);

        // Past the retention, the oldest finished job's log is still found on disk.
        for (int i = 0; i < 76; ++i)
            finish(start(QStringLiteral("more %1").arg(i)), 0);
        ASSERT_TRUE(jobs->prunedLogPath(exited[0]->id()).has_value());
        QString const id = exited[0]->id();
        EXPECT_EQ(run({ { "action", "status" }, { "id", id.toStdString() } }),
            "Job " + id + " already exited; its log was compacted out of the registry (log file: "
                + exited[0]->job->logPath() + " — read it with bash_job output or the read tool).");
        EXPECT_EQ(run({ { "action", "output" }, { "id", id.toStdString() } }),
            "Job " + id + " already exited; its log was compacted out of the registry. Tail from disk:\nout");
        EXPECT_EQ(run({ { "action", "stop" }, { "id", id.toStdString() } }),
            "Job " + id + " already exited (its log was compacted out of the registry) — nothing to stop.");
        QFile::remove(exited[0]->job->logPath());
        EXPECT_EQ(run({ { "action", "output" }, { "id", id.toStdString() } }), "error: unknown background job: " + id);
    }

    TEST(ShellJobStatusLineTest, ExitedLinesCarryTheirAge)
    {
        auto job = std::make_shared<testing::FakeJob>("echo a\necho b", "sh-1-x", "/l/sh-1-x.log");
        job->finish(0);
        ShellJobEntry entry { job, QDateTime::currentDateTime(), QDateTime::currentDateTime().addSecs(-120) };
        EXPECT_EQ(shellJobStatusLine(entry), "sh-1-x: exited(0) — echo a echo b (log: /l/sh-1-x.log) — exited 2m ago");
    }

} // namespace
} // namespace tessarin::agent_harness
