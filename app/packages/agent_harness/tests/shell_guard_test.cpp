#include "app/packages/agent_harness/shell/process_tree.h"
#include "app/packages/agent_harness/shell/shell_guard.h"
#include "shell_fixtures.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    using testing::processAlive;
    using testing::runSh;
    using testing::Victims;
    using testing::waitGone;

    // Every guarded command here runs with one victim marked protected (a stand-in for the
    // application), so a broken guard kills that victim and never the test runner.
    class ShellGuardTest : public ::testing::Test {
    protected:
        Victims victims;
        QTemporaryDir shims;

        QProcessEnvironment envProtecting(std::vector<qint64> const& pids, bool withShims = false)
        {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            QStringList ids;
            for (qint64 pid : pids)
                ids << QString::number(pid);
            env.insert("ZEPH_PROTECTED_PIDS", ids.join(u' '));
            if (withShims) {
                writeShim("pkill",
                    buildPkillShim(QStandardPaths::findExecutable("pgrep"), QStandardPaths::findExecutable("pkill")));
                writeShim("killall",
                    buildKillallShim(
                        QStandardPaths::findExecutable("killall"), QStandardPaths::findExecutable("pgrep")));
                env.insert("PATH", shims.path() + u':' + env.value("PATH"));
            }
            return env;
        }

        void writeShim(QString const& name, QString const& text)
        {
            QFile file(shims.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
            file.close();
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }

        testing::ShellRun guarded(QString const& command, QProcessEnvironment const& env)
        {
            return runSh(bashGuardPrelude() + u'\n' + command, env);
        }
    };

    TEST_F(ShellGuardTest, PreludeKillSkipsProtectedTargets)
    {
        qint64 const app = victims.start(true);
        qint64 const other = victims.start();
        QProcessEnvironment const env = envProtecting({ 12345678, app });

        auto alone = guarded(QStringLiteral("kill -9 %1; echo \"st=$?\"").arg(app), env);
        EXPECT_EQ(alone.out, "st=0\n");
        EXPECT_EQ(alone.err.trimmed(), guardSkipMessage());
        EXPECT_TRUE(processAlive(app));

        // Only the signal's value would be left: nothing runs and nothing fails.
        auto valueOnly = guarded(QStringLiteral("kill -s KILL %1; echo \"st=$?\"").arg(app), env);
        EXPECT_EQ(valueOnly.out, "st=0\n");
        EXPECT_EQ(valueOnly.err.trimmed(), guardSkipMessage());

        auto both = guarded(QStringLiteral("kill -9 %1 %2; echo \"st=$?\"").arg(app).arg(other), env);
        EXPECT_EQ(both.out, "st=0\n");
        EXPECT_EQ(both.err.trimmed(), guardSkipMessage());
        EXPECT_TRUE(waitGone(other));
        EXPECT_TRUE(processAlive(app));

        // Its process group, as a target after "--" or after a counted pid, is skipped too.
        for (QString const& form : { QStringLiteral("kill -9 -- -%1"), QStringLiteral("kill -s KILL -- -%1"),
                 QStringLiteral("kill -TERM 99999999 -%1") }) {
            auto group = guarded(form.arg(app), env);
            EXPECT_TRUE(group.err.contains(guardSkipMessage())) << form.toStdString();
            EXPECT_TRUE(processAlive(app)) << form.toStdString();
        }
    }

    TEST_F(ShellGuardTest, PreludeKillOfOthersIsTheShellsOwn)
    {
        qint64 const app = victims.start();
        qint64 const other = victims.start();
        QProcessEnvironment const env = envProtecting({ app });
        auto plain = guarded(QStringLiteral("kill %1; echo \"st=$?\"").arg(other), env);
        EXPECT_EQ(plain.out, "st=0\n");
        EXPECT_TRUE(plain.err.isEmpty());
        EXPECT_TRUE(waitGone(other));
        // Errors and listings are the builtin's.
        auto missing = guarded(QStringLiteral("kill 99999999; echo \"st=$?\""), env);
        EXPECT_EQ(missing.out, "st=1\n");
        EXPECT_FALSE(missing.err.contains(guardSkipMessage()));
        auto list = guarded(QStringLiteral("kill -l 9"), env);
        EXPECT_EQ(list.out.trimmed(), "KILL");
    }

    TEST_F(ShellGuardTest, PkillShimSignalsEveryMatchButTheProtected)
    {
        struct Case {
            char const* args;
            char const* out;
        };
        // Each form matches the victims by name or full command line; the protected victim
        // must survive every one, the other must not.
        for (Case const c : { Case { "-f %1", "" }, Case { "%1", "" }, Case { "-9 %1", "" }, Case { "-KILL %1", "" },
                 Case { "-SIGKILL %1", "" }, Case { "--signal KILL %1", "" }, Case { "--signal=9 -f %1", "" },
                 Case { "--full %1", "" }, Case { "-u $(id -u) -f %1", "" }, Case { "-fu $(id -u) %1", "" },
                 Case { "-c %1", "1\n" }, Case { "--count -x %1", "1\n" } }) {
            // Fresh victims per case: a killed one stays a zombie (and matches) until reaped.
            Victims victims;
            qint64 const app = victims.start();
            qint64 const other = victims.start();
            QString const args = QString::fromLatin1(c.args).arg(victims.name());
            auto result = runSh(QStringLiteral("pkill %1; echo \"st=$?\"").arg(args), envProtecting({ app }, true));
            EXPECT_EQ(result.out, QString::fromLatin1(c.out) + "st=0\n") << c.args << result.err.toStdString();
            EXPECT_TRUE(waitGone(other)) << c.args;
            EXPECT_TRUE(processAlive(app)) << c.args;
            ::kill(pid_t(app), SIGKILL);
            waitGone(app);
        }
    }

    TEST_F(ShellGuardTest, PkillShimReportsLikeTheRealTool)
    {
        qint64 const app = victims.start();
        QProcessEnvironment const env = envProtecting({ app }, true);
        auto nothing = runSh(QStringLiteral("pkill -f %1; echo \"st=$?\"").arg(victims.name()), env);
        EXPECT_EQ(nothing.out, "st=1\n");
        EXPECT_TRUE(processAlive(app));

        qint64 const other = victims.start();
        auto echoed = runSh(QStringLiteral("pkill -e %1").arg(victims.name()), env);
        EXPECT_EQ(echoed.out, QStringLiteral("%1 killed (pid %2)\n").arg(victims.name()).arg(other));
        EXPECT_TRUE(waitGone(other));

        for (char const* refused : { "-v", "-l", "--bogus" }) {
            auto result = runSh(QStringLiteral("pkill %1 %2; echo \"st=$?\"").arg(refused, victims.name()), env);
            EXPECT_EQ(result.out, "st=2\n") << refused;
        }
        auto version = runSh(QStringLiteral("pkill -V"), env);
        EXPECT_TRUE(version.out.contains("procps")) << version.out.toStdString();
        EXPECT_TRUE(processAlive(app));
    }

    TEST_F(ShellGuardTest, KillallShimMatchesExactNamesAndSkipsTheProtected)
    {
        for (char const* args :
            { "-9 %1", "%1", "-s KILL %1", "--signal=TERM %1", "-r '^%1$'", "-I %1", "-u $(id -un) %1" }) {
            Victims victims;
            qint64 const app = victims.start();
            qint64 const other = victims.start();
            QString const line = QString::fromLatin1(args).arg(victims.name());
            auto result = runSh(QStringLiteral("killall %1; echo \"st=$?\"").arg(line), envProtecting({ app }, true));
            EXPECT_EQ(result.out, "st=0\n") << args << result.err.toStdString();
            EXPECT_TRUE(waitGone(other)) << args;
            EXPECT_TRUE(processAlive(app)) << args;
            ::kill(pid_t(app), SIGKILL);
            waitGone(app);
        }
        QProcessEnvironment const env = envProtecting({}, true);
        auto missing = runSh(QStringLiteral("killall zzqnosuchname; echo \"st=$?\""), env);
        EXPECT_EQ(missing.out, "st=1\n");
        EXPECT_EQ(missing.err, "zzqnosuchname: no process found\n");
        auto refused = runSh(QStringLiteral("killall -g %1; echo \"st=$?\"").arg(victims.name()), env);
        EXPECT_EQ(refused.out, "st=2\n");
    }

    TEST(ShellGuardTexts, FramesAndOverlay)
    {
        QString const pkill = buildPkillShim("/usr/bin/pgrep", "/usr/bin/pkill");
        EXPECT_TRUE(pkill.startsWith("#!/bin/sh\n# zeph bash-guard shim for pkill (gh-1763): never signals the harness "
                                     "or its\n# ancestor chain, the invoking shell, or itself.\n"));
        EXPECT_TRUE(pkill.contains("\nset -u\nZEPH_REAL_PKILL='/usr/bin/pkill'\nZEPH_REAL_PGREP='/usr/bin/pgrep'\n"));
        QString const killall = buildKillallShim("/usr/bin/killall", "/usr/bin/pgrep");
        EXPECT_TRUE(killall.startsWith("#!/bin/sh\n# zeph bash-guard shim for killall (gh-1763): never signals the "
                                       "harness or\n# its ancestor chain, the invoking shell, or itself.\n"));
        EXPECT_TRUE(killall.contains("ZEPH_REAL_KILLALL='/usr/bin/killall'\nZEPH_REAL_PGREP='/usr/bin/pgrep'\n"));
        EXPECT_FALSE(killall.contains("__ZEPH_REAL"));
        EXPECT_TRUE(bashGuardPrelude().startsWith(
            "# ── zeph bash-guard (gh-1763): self-defense prelude ──────────────────────\n# Restore sh -c "
            "positional-parameter parity, then keep kill() from\n# signaling the harness/ancestor pids exported via "
            "ZEPH_PROTECTED_PIDS.\nset --\n"));

        BashGuardProvision const provision { std::nullopt, { 5, 6 } };
        EXPECT_EQ(provision.environmentOverlay().value("ZEPH_PROTECTED_PIDS"), "5 6");
        EXPECT_FALSE(provision.environmentOverlay().contains("ZEPH_GUARD_SHIM_DIR"));
    }

    TEST(ShellGuardChain, WalksAncestorsWithinBounds)
    {
        ProcessTable table;
        for (qint64 pid = 2; pid < 200; ++pid)
            table.parentOf[pid] = pid + 1;
        table.parentOf[200] = 1;
        std::vector<qint64> const deep = protectedPidChain(2, table, 500);
        EXPECT_EQ(deep.size(), 65u);
        EXPECT_EQ(deep[63], 65);
        EXPECT_EQ(deep.back(), 500);

        ProcessTable shallow;
        shallow.parentOf = { { 10, 9 }, { 9, 1 } };
        EXPECT_EQ(protectedPidChain(10, shallow, 9), (std::vector<qint64> { 10, 9 }));
        EXPECT_EQ(protectedPidChain(10, shallow, 1), (std::vector<qint64> { 10, 9 }));

        std::vector<qint64> const live = protectedPidChain();
        ASSERT_FALSE(live.empty());
        EXPECT_EQ(live.front(), qint64(::getpid()));
    }

    TEST(ShellGuardProvisionTest, ShimsAreWrittenPrivately)
    {
        auto provision = provisionBashGuard();
        ASSERT_TRUE(provision.has_value());
        ASSERT_TRUE(provision->shimDir.has_value());
        QFileInfo const pkill(*provision->shimDir + "/pkill");
        EXPECT_TRUE(pkill.isExecutable());
        EXPECT_EQ(pkill.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions {});
        QDir(*provision->shimDir).removeRecursively();
    }

} // namespace
} // namespace tessarin::agent_harness
