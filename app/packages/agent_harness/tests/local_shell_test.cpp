#include "app/packages/agent_harness/shell/child_start.h"
#include "app/packages/agent_harness/shell/local_shell.h"
#include "app/packages/agent_harness/shell/output_capture.h"
#include "app/packages/agent_harness/shell/process_tree.h"
#include "shell_fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <unistd.h>

namespace tessarin::agent_harness {
namespace {

    using namespace std::chrono_literals;
    using testing::processAlive;
    using testing::waitGone;

    class LocalShellTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;

        Result<ShellExecResult, ExecutionError> run(
            QString const& command, ShellExecOptions options = {}, LocalShellSettings settings = {})
        {
            if (options.cwd.isEmpty())
                options.cwd = dir.path();
            LocalShell shell(std::move(settings));
            return QCoro::waitFor(shell.exec(command, options));
        }
    };

    TEST_F(LocalShellTest, ExitStatusIsAResultAndStreamsStaySeparate)
    {
        auto three = run(QStringLiteral("echo out; echo err >&2; exit 3"));
        ASSERT_TRUE(three.has_value()) << three.error().text().toStdString();
        EXPECT_EQ(three->exitCode, 3);
        EXPECT_EQ(three->stdout, "out\n");
        EXPECT_EQ(three->stderr, "err\n");

        ShellExecOptions withInput;
        withInput.stdin = QStringLiteral("é line\n");
        auto echoed = run(QStringLiteral("cat"), withInput);
        ASSERT_TRUE(echoed.has_value());
        EXPECT_EQ(echoed->stdout, QStringLiteral("é line\n"));

        // A command that never reads its input still sees it closed and ends.
        auto ignored = run(QStringLiteral("true"), withInput);
        ASSERT_TRUE(ignored.has_value());
        EXPECT_EQ(ignored->exitCode, 0);
    }

    TEST_F(LocalShellTest, CancelledTokenStartsNothing)
    {
        CancelTokenSource source;
        source.cancel(QStringLiteral("user"));
        ShellExecOptions options;
        options.cancelToken = source.token();
        auto result = run(QStringLiteral("touch started"), options);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().text(), "ExecutionError(aborted): aborted");
        EXPECT_TRUE(result.error().stdout.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("started")));
    }

    TEST_F(LocalShellTest, CancellationStopsTheTreeAndKeepsTheCapture)
    {
        CancelTokenSource source;
        ShellExecOptions options;
        options.cancelToken = source.token();
        // Cancelled once the command has started its child and said so.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QFileInfo(dir.filePath("pid")).size() > 0)
                source.cancel();
        });
        poll.start(20);
        auto result = run(QStringLiteral("echo begun; sleep 30 & echo $! > pid; wait"), options);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code, ExecutionErrorCode::aborted);
        EXPECT_EQ(result.error().stdout, "begun\n");
        QFile pidFile(dir.filePath("pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(waitGone(pidFile.readAll().trimmed().toLongLong()));
    }

    TEST_F(LocalShellTest, BackgroundGrandchildDoesNotHoldTheResult)
    {
        QElapsedTimer clock;
        clock.start();
        auto result = run(QStringLiteral("sleep 100 & echo $! >&2; echo started"));
        ASSERT_TRUE(result.has_value());
        EXPECT_LT(clock.elapsed(), 3500);
        EXPECT_EQ(result->stdout, "started\n");
        qint64 const sleeper = result->stderr.trimmed().toLongLong();
        ASSERT_GT(sleeper, 1);
        ::kill(pid_t(sleeper), SIGKILL);
    }

    TEST_F(LocalShellTest, TimeoutStopsTheWholeTreeWithOrWithoutAGroup)
    {
        for (bool ownGroup : { true, false }) {
            if (ownGroup && !LocalShell::ownProcessGroupAvailable())
                continue;
            ShellExecOptions options;
            options.timeout = 1s;
            QFile::remove(dir.filePath("pid"));
            auto result = run(QStringLiteral("sleep 30 & echo $! > pid; wait"), options, { diskFreeBytes, ownGroup });
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().text(), "ExecutionError(timeout): timeout: 0:00:01.000000");
            QFile pidFile(dir.filePath("pid"));
            ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
            EXPECT_TRUE(waitGone(pidFile.readAll().trimmed().toLongLong(), 1500)) << ownGroup;
        }
    }

    TEST_F(LocalShellTest, TimeoutCarriesTheStderrTail)
    {
        ShellExecOptions options;
        options.timeout = 1s;
        auto result = run(QStringLiteral("head -c 100000 /dev/zero | tr '\\0' x >&2; sleep 30"), options);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().stderr, QStringLiteral("…[truncated]") + QString(65536, u'x'));
    }

    TEST_F(LocalShellTest, ProcessGroupFollowsSetsid)
    {
        // The shell prints its own pid and its process group, read from /proc.
        QString const probe = QStringLiteral("echo $$; cut -d' ' -f5 /proc/$$/stat");
        if (LocalShell::ownProcessGroupAvailable()) {
            auto own = run(probe, {}, { diskFreeBytes, true });
            ASSERT_TRUE(own.has_value());
            QStringList const ids = own->stdout.trimmed().split(u'\n');
            ASSERT_EQ(ids.size(), 2);
            EXPECT_EQ(ids[0], ids[1]);
        }
        auto shared = run(probe, {}, { diskFreeBytes, false });
        ASSERT_TRUE(shared.has_value());
        EXPECT_EQ(shared->stdout.trimmed().split(u'\n').value(1).toLongLong(), qint64(::getpgrp()));
    }

    TEST_F(LocalShellTest, InvalidUtf8FailsTheCall)
    {
        auto invalid = run(QStringLiteral("printf '\\377'"));
        ASSERT_FALSE(invalid.has_value());
        EXPECT_EQ(
            invalid.error().text(), "ExecutionError(decodeError): The command's standard output is not valid UTF-8");
        // A sequence cut off by the end of the stream is as invalid.
        auto cut = run(QStringLiteral("printf 'ok\\342\\202' >&2"));
        ASSERT_FALSE(cut.has_value());
        EXPECT_EQ(cut.error().code, ExecutionErrorCode::decodeError);
        // A character split across reads survives.
        auto split = run(QStringLiteral("printf '\\342'; sleep 0.1; printf '\\202\\254'"));
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(split->stdout, QStringLiteral("€"));
    }

    TEST_F(LocalShellTest, SpawnFailures)
    {
        ShellExecOptions options;
        options.cwd = dir.filePath("missing");
        auto result = run(QStringLiteral("true"), options);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code, ExecutionErrorCode::spawnError);
    }

    TEST_F(LocalShellTest, CommandsRunGuardedAndUnguardedWithoutATemporaryFolder)
    {
        auto guarded = run(QStringLiteral("command -V kill; echo \"$#\""));
        ASSERT_TRUE(guarded.has_value());
        EXPECT_TRUE(guarded->stdout.contains("function")) << guarded->stdout.toStdString();
        EXPECT_TRUE(guarded->stdout.endsWith("0\n"));

        QByteArray const saved = qgetenv("TMPDIR");
        // A file where the temporary folder should be: nothing can be made inside it.
        QFile blocker(dir.filePath("not-a-folder"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        qputenv("TMPDIR", blocker.fileName().toUtf8());
        auto unguarded = run(QStringLiteral("command -V kill"));
        qputenv("TMPDIR", saved);
        if (saved.isEmpty())
            qunsetenv("TMPDIR");
        ASSERT_TRUE(unguarded.has_value());
        EXPECT_FALSE(unguarded->stdout.contains("function")) << unguarded->stdout.toStdString();
    }

    TEST_F(LocalShellTest, ShimFolderVariableIsNotPassedOn)
    {
        auto result = run(QStringLiteral("echo \"[${ZEPH_GUARD_SHIM_DIR-}]\"; echo \"$GIT_TERMINAL_PROMPT\""));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->stdout, "[]\n0\n");
    }

    TEST(ShellEnvironmentTest, PathGitAndGuard)
    {
        QProcessEnvironment base;
        base.insert("GIT_ASKPASS", "/usr/bin/ssh-askpass");
        base.insert("ZEPH_PROTECTED_PIDS", "9");
        BashGuardProvision guard { QStringLiteral("/tmp/shims"), { 42, 7 } };

        QProcessEnvironment const env = shellEnvironment(base, guard);
        EXPECT_EQ(env.value("GIT_ASKPASS"), "echo");
        EXPECT_EQ(env.value("GIT_TERMINAL_PROMPT"), "0");
        EXPECT_EQ(env.value("ZEPH_PROTECTED_PIDS"), "42 7");
        EXPECT_FALSE(env.contains("ZEPH_GUARD_SHIM_DIR"));
        EXPECT_TRUE(env.value("PATH").startsWith("/tmp/shims:/usr/bin:/bin:/usr/sbin:/sbin"));

        QProcessEnvironment const plain = shellEnvironment(base, std::nullopt);
        EXPECT_TRUE(plain.value("PATH").startsWith("/usr/bin:/bin:/usr/sbin:/sbin"));
        EXPECT_EQ(plain.value("ZEPH_PROTECTED_PIDS"), "9");
    }

    TEST(ChildCommandTest, FourForms)
    {
        auto join = [](ChildCommand const& c) { return (QStringList { c.program } + c.arguments).join(u'|'); };
        EXPECT_EQ(join(childCommand("ls", QStringLiteral("/t/cmd.sh"), false)), "sh|-c|. \"$1\"|sh|/t/cmd.sh");
        EXPECT_EQ(join(childCommand("ls", QStringLiteral("/t/cmd.sh"), true)), "setsid|sh|-c|. \"$1\"|sh|/t/cmd.sh");
        EXPECT_EQ(join(childCommand("ls", std::nullopt, false)), "sh|-c|ls");
        EXPECT_EQ(join(childCommand("ls", std::nullopt, true)), "setsid|sh|-c|ls");
    }

    TEST(ExecDurationTest, Format)
    {
        EXPECT_EQ(formatExecDuration(std::chrono::minutes(2)), "0:02:00.000000");
        EXPECT_EQ(formatExecDuration(std::chrono::milliseconds(3723456)), "1:02:03.456000");
        EXPECT_EQ(formatExecDuration(std::chrono::hours(30)), "30:00:00.000000");
    }

    TEST(OutputCaptureTest, KeepsTheNewestBytesAndCountsDroppedLines)
    {
        OutputCapture capture(10);
        for (int i = 0; i < 10; ++i)
            capture.append("line\n");
        CapturedOutput out;
        ASSERT_TRUE(capture.finish(out));
        EXPECT_EQ(out.text, "line\nline\n");
        EXPECT_EQ(out.droppedBytes, 40);
        EXPECT_EQ(out.droppedLines, 8);

        // The kept part starts on a character: "é" is never cut in half.
        OutputCapture wide(3);
        wide.append("aéé");
        CapturedOutput kept;
        ASSERT_TRUE(wide.finish(kept));
        EXPECT_EQ(kept.text, QStringLiteral("é"));

        OutputCapture broken(4);
        broken.append("\xff");
        broken.append("abcdefghij");
        CapturedOutput none;
        EXPECT_FALSE(broken.finish(none));
    }

    TEST_F(LocalShellTest, HugeOutputStaysNearTheCap)
    {
        auto result = run(QStringLiteral("yes | head -c 20000000"));
        ASSERT_TRUE(result.has_value());
        EXPECT_LE(result->stdout.size(), maxCapturedStreamBytes);
        EXPECT_EQ(result->stdoutDroppedLines + result->stdout.count(u'\n'), 10000000);
        EXPECT_EQ(result->stdoutDroppedBytes + result->stdout.size(), 20000000);
    }

    TEST(ProcessTreeTest, TablesAndTrees)
    {
        ProcessTable const table = parseProcessTable(" 10 1\n11 10\n12 11\n 13 10 \nbad line\n14\n20 2\n");
        EXPECT_EQ(descendantsOf(10, table), (std::vector<qint64> { 10, 11, 13, 12 }));
        EXPECT_TRUE(descendantsOf(99, table).empty());

        auto stat = parseStatLine("123 (a b) c) S 45 67 67 0");
        ASSERT_TRUE(stat.has_value());
        EXPECT_EQ(stat->parent, 45);
        EXPECT_EQ(stat->group, 67);
        EXPECT_FALSE(parseStatLine("garbage").has_value());

        // Pids of 1 or less are refused: signalling group 0 would reach this test itself.
        QCoro::waitFor(killTree(0, true));
        QCoro::waitFor(killTree(1, false));
        SUCCEED();
    }

    TEST(ProcessTreeTest, KillTreeStopsChildrenBeforeTheirParentGoes)
    {
        testing::Victims victims;
        qint64 const pid = victims.start();
        ASSERT_TRUE(processAlive(pid));
        QCoro::waitFor(killTree(pid, false));
        EXPECT_TRUE(waitGone(pid));
    }

} // namespace
} // namespace tessarin::agent_harness
