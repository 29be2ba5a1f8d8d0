#include "app/packages/agent_harness/agent/tool_registry.h"
#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/shell/bash_job_tool.h"
#include "app/packages/agent_harness/shell/bash_texts.h"
#include "app/packages/agent_harness/shell/bash_tool.h"
#include "fixture_support.h"
#include "shell_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    using namespace std::chrono_literals;

    QString ghToken() { return QStringLiteral("gh") + "p_" + QString(36, u'a'); }

    TEST(BashSleepTest, BareForegroundSleepTable)
    {
        struct Case {
            char const* command;
            bool refused;
        };
        for (Case const c : { Case { "sleep 61", true }, Case { "sleep 60", false }, Case { "sleep 1m", false },
                 Case { "sleep 30 40", true }, Case { "sleep 2m && ls", false }, Case { "SLEEP 90", false },
                 Case { "sleep 1.5M", true }, Case { "  sleep\t2h ", true }, Case { "sleep", false },
                 Case { "sleep 90x", false }, Case { "sleep 1d", true } }) {
            EXPECT_EQ(foregroundSleepDenial(QString::fromLatin1(c.command), true).has_value(), c.refused) << c.command;
        }
        EXPECT_EQ(bareForegroundSleepSeconds("sleep 1.5M 30s"), 120.0);
        EXPECT_EQ(*foregroundSleepDenial("sleep 90", false),
            "Denied: a bare foreground sleep of 90s parks the whole turn — owner steering and cancel cannot reach the "
            "agent while the call stays open. Background jobs are not supported in this environment; bound the wait "
            "with an explicit timeout (seconds) instead — the call unwinds at the cap, so steering and cancel can "
            "reach "
            "you. Never poll in the foreground.");
        EXPECT_TRUE(foregroundSleepDenial("sleep 90.5", true)->startsWith("Denied: a bare foreground sleep of 90.5s "));
        EXPECT_TRUE(foregroundSleepDenial("sleep 90.5", true)->contains("Re-run it with background: true"));
    }

    TEST(BashTimeoutTest, StatusForms)
    {
        EXPECT_EQ(bashTimeoutStatus(5.0), "Command timed out after 5 seconds");
        EXPECT_EQ(bashTimeoutStatus(2.5), "Command timed out after 2.5 seconds");
        EXPECT_EQ(bashTimeoutStatus(std::nullopt, 90s), "Command timed out after 90 seconds");
        EXPECT_EQ(bashTimeoutStatus(std::nullopt, 500ms, QStringLiteral("timeout: 1:02:03.000000")),
            "Command timed out after 3723 seconds");
        EXPECT_EQ(bashTimeoutStatus(std::nullopt, std::nullopt, QStringLiteral("timeout: 0:00:00.500000")),
            "Command timed out after 1 seconds");
        EXPECT_EQ(bashTimeoutStatus(std::nullopt), "Command timed out");
        EXPECT_FALSE(timeoutSecondsFromMessage("no limit here").has_value());
    }

    TEST(BashTruncationTest, LinesBytesAndOverlongLines)
    {
        QStringList many;
        for (int i = 1; i <= 2001; ++i)
            many << QString::number(i);
        QString const byLines = tailWithNote(many.join(u'\n') + u'\n');
        EXPECT_TRUE(byLines.startsWith("2\n3\n"));
        EXPECT_TRUE(byLines.endsWith("2001\n\n[Showing lines 2-2001 of 2001.]"));

        QString const longLines = QString(20000, u'a') + u'\n' + QString(20000, u'b') + u'\n' + QString(20000, u'c');
        QString const byBytes = tailWithNote(longLines);
        EXPECT_TRUE(byBytes.startsWith(QString(20000, u'b')));
        EXPECT_TRUE(byBytes.endsWith("\n\n[Showing lines 2-3 of 3 (50.0KB limit).]"));
        EXPECT_TRUE(tailWithNote(longLines, 0, false).endsWith("[Showing lines 2-3 of 3.]"));

        QString const huge = "first\n" + QString(60000, QChar(0xE9));
        QString const partial = tailWithNote(huge);
        EXPECT_TRUE(partial.endsWith("\n\n[Showing the last 50.0KB of line 2 of 2]"));
        EXPECT_EQ(partial.section("\n\n", 0, 0), QString(25600, QChar(0xE9)));

        EXPECT_EQ(tailWithNote("short\n"), "short\n");
        // Lines dropped by the capture still count.
        EXPECT_EQ(tailWithNote("a\nb", 10), "a\nb\n\n[Showing lines 11-12 of 12.]");
    }

    class BashToolTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;
        ExecutionEnvPtr env
            = std::make_shared<LocalExecutionEnv>(std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}),
                std::make_shared<LocalShell>(testing::unknownFreeSpace()));
        ShellJobRegistryPtr jobs = std::make_shared<ShellJobRegistry>(env);
        BashToolSettings settings { 2000ms, 10ms };

        ~BashToolTest() override
        {
            for (auto const& entry : jobs->jobs())
                QCoro::waitFor(entry->stop());
        }

        QString run(Json args, ShellJobRegistryPtr registry = nullptr, CancelTokenPtr token = {})
        {
            AgentToolPtr const tool = shellTool(env, registry, settings);
            auto outcome = QCoro::waitFor(tool->execute(std::move(args), token, std::nullopt));
            return outcome ? outcome->joinedText() : QStringLiteral("error: ") + outcome.error().text();
        }
    };

    TEST_F(BashToolTest, DirectRunsAndTheirTexts)
    {
        EXPECT_EQ(run({ { "command", "echo out; echo err >&2" } }), "out\n\nerr\n");
        EXPECT_EQ(run({ { "command", "true" } }), "(no output)");
        EXPECT_EQ(run({ { "command", "exit 2" } }), "error: Command exited with code 2");
        EXPECT_EQ(run({ { "command", "echo partial; exit 1" } }), "error: partial\n\n\nCommand exited with code 1");
        EXPECT_EQ(run({ { "command", "printf '\\377'" } }),
            "error: ExecutionError(decodeError): The command's standard output is not valid UTF-8");
        EXPECT_EQ(run({ { "command", "cat" }, { "stdin", "typed" } }), "typed");
        EXPECT_TRUE(run({ { "command", "seq 1 2001" } }).endsWith("[Showing lines 2-2001 of 2001.]"));
    }

    TEST_F(BashToolTest, TimeoutsAreValidatedAndRetried)
    {
        EXPECT_EQ(run({ { "command", "true" }, { "timeout", -1 } }),
            "error: Invalid timeout: must be a finite number of seconds");
        EXPECT_EQ(run({ { "command", "true" }, { "timeout", 0 } }),
            "error: Invalid timeout: must be a finite number of seconds");
        EXPECT_EQ(run({ { "command", "true" }, { "timeout", 1e10 } }),
            "error: Invalid timeout: maximum is 2147483.647 seconds");

        QString const failed = run({ { "command", "echo begun; sleep 30" }, { "timeout", 1.5 } }, jobs);
        EXPECT_EQ(failed,
            "error: [bash attempt 1/3 timed out after 1.5s — retrying]\n[bash attempt 2/3 timed out after 1.5s — "
            "retrying]\n\n\nCommand timed out after 1.5 seconds\n--- partial stdout ---\nbegun\n");
        // A time-out within the threshold runs directly even with a registry.
        EXPECT_TRUE(jobs->jobs().empty());
    }

    TEST_F(BashToolTest, SleepRefusalAndBackgroundWithoutRegistry)
    {
        EXPECT_TRUE(run({ { "command", "sleep 61" } }).startsWith("Denied: a bare foreground sleep of 61s"));
        EXPECT_EQ(run({ { "command", "sleep 600" }, { "background", true } }),
            "Background execution is not supported in this environment — run the command in the foreground with an "
            "explicit timeout.");
    }

    TEST_F(BashToolTest, RewriteNoticeOpensEveryLaterText)
    {
        QString const ok = run({ { "command", "echo " + ghToken().toStdString() } });
        EXPECT_TRUE(ok.startsWith("[bash interceptor rewrote 1 secret-shaped value in the command (GitHub Token)"));
        EXPECT_TRUE(ok.endsWith("]\n[REDACTED:GitHub-Token]\n"));
        QString const failed = run({ { "command", "echo " + ghToken().toStdString() + "; exit 3" } });
        EXPECT_TRUE(failed.startsWith("error: [bash interceptor rewrote 1")) << failed.toStdString();
        // The refusal looks at the command as written and carries no notice.
        EXPECT_TRUE(run({ { "command", "sleep 90" } }).startsWith("Denied:"));
    }

    TEST_F(BashToolTest, JobBackedRunsSettleInlineOrMoveToTheBackground)
    {
        EXPECT_EQ(run({ { "command", "echo inline; echo more >&2" } }, jobs), "inline\nmore");
        EXPECT_EQ(run({ { "command", "exit 5" } }, jobs), "error: Command exited with code 5");
        ASSERT_EQ(jobs->jobs().size(), 2u);

        QString const moved = run({ { "command", "echo early; sleep 30" } }, jobs);
        ASSERT_EQ(jobs->jobs().size(), 3u);
        ShellJobEntryPtr const entry = jobs->jobs().back();
        EXPECT_TRUE(moved.startsWith("The command is still running and was moved to background job " + entry->id()
            + " — auto-backgrounded after "))
            << moved.toStdString();
        EXPECT_TRUE(moved.contains(QRegularExpression("after [2-9]s at the liveness threshold\\. The process was NOT "
                                                      "restarted; the same process keeps running\\.\nJob: ")));
        EXPECT_TRUE(moved.contains("\nLog: " + entry->job->logPath() + "\nIf this duration is unexpected"));
        EXPECT_TRUE(entry->isRunning());

        // A job's own time-out is reported, never retried.
        QString const timed = run({ { "command", "sleep 30" }, { "timeout", 31 } }, jobs);
        EXPECT_TRUE(timed.contains("Timeout cap: the job still honors its 31s timeout.")) << timed.toStdString();
    }

    TEST_F(BashToolTest, CancellationHandsTheJobBack)
    {
        CancelTokenSource source;
        // The run is cancelled once the job has written its first line.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!jobs->jobs().empty() && QFileInfo(jobs->jobs().front()->job->logPath()).size() > 0)
                source.cancel();
        });
        poll.start(20);
        QString const text = run({ { "command", "echo one; sleep 30" } }, jobs, source.token());
        poll.stop();
        ASSERT_EQ(jobs->jobs().size(), 1u);
        ShellJobEntryPtr const entry = jobs->jobs().front();
        EXPECT_EQ(text, stuckBackgroundHandbackText(entry->id(), entry->job->logPath(), "one"));
        EXPECT_TRUE(entry->isRunning());

        QString const started = run({ { "command", "sleep 30" }, { "background", true } }, jobs);
        ShellJobEntryPtr const background = jobs->jobs().back();
        EXPECT_EQ(started,
            "Started background job " + background->id() + ".\nLog: " + background->job->logPath()
                + "\nYou will be notified when it finishes; check progress with bash_job (action: status | output | "
                  "stop).");
        EXPECT_EQ(run({ { "command", "true" } }, jobs, source.token()), "error: CancelledException");
    }

    TEST_F(BashToolTest, SchemaAndDefinition)
    {
        AgentToolPtr const tool = shellTool(env);
        EXPECT_EQ(tool->name, "bash");
        EXPECT_EQ(tool->tier, ApprovalTier::exec);
        EXPECT_EQ(tool->parameters["required"], Json::array({ "command" }));
        std::string const stdinText = tool->parameters["properties"]["stdin"]["description"];
        EXPECT_NE(stdinText.find("or \"y\\n\")"), std::string::npos);
        auto registry = ToolRegistry::create({ tool, bashJobTool(jobs) });
        ASSERT_TRUE(registry.has_value());
        EXPECT_EQ(registry->names(), (QStringList { "bash", "bash_job" }));
    }

} // namespace
} // namespace tessarin::agent_harness
