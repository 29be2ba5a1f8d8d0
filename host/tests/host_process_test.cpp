#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the real executable twice: the second launch hands its files to the first and
// exits; the first opens them.
class HostProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        executable = qEnvironmentVariable("TESSARIN_EXE");
        if (executable.isEmpty())
            GTEST_SKIP() << "TESSARIN_EXE names the executable under test";
        ASSERT_TRUE(home.isValid());
        for (char const* folder : { ".config", ".local/share", ".cache", "runtime" })
            ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(
            home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (char const* name : { "a.pdf", "b.zip" }) {
            QFile file(home.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    void prepare(QProcess& process, QStringList const& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessarin.*.info=true"));
        env.remove(QStringLiteral("TESSARIN_SMOKE_EXIT_MS"));
        process.setProcessEnvironment(env);
        process.setProgram(executable);
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(home.path());
    }

    bool waitForOutput(QString const& text, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                output += QString::fromLocal8Bit(first.readAll());
                return output.contains(text);
            },
            timeoutMs);
    }

    QString executable;
    QTemporaryDir home;
    QProcess first;
    QString output;
};

TEST_F(HostProcessTest, ASecondLaunchForwardsItsFilesToTheRunningInstanceAndExits)
{
    prepare(first, { QStringLiteral("a.pdf") });
    first.start();
    ASSERT_TRUE(waitForOutput(QStringLiteral("Location:"))) << output.toStdString();
    ASSERT_TRUE(waitForOutput(QStringLiteral("Opening document ") + home.filePath(QStringLiteral("a.pdf"))))
        << output.toStdString();

    // Relative names are resolved in the second launch's own folder.
    QProcess second;
    prepare(second, { QStringLiteral("b.zip"), QStringLiteral("file://") + home.filePath(QStringLiteral("a.pdf")) });
    QProcessEnvironment env = second.processEnvironment();
    env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-1"));
    second.setProcessEnvironment(env);
    second.start();
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();

    ASSERT_TRUE(waitForOutput(QStringLiteral("A second launch forwarded 2 file(s)"))) << output.toStdString();
    ASSERT_TRUE(waitForOutput(QStringLiteral("b.zip: unsupported file type."))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Opening document ") + home.filePath(QStringLiteral("b.zip"))));
}

}
