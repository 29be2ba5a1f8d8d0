#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the real executable as a process of its own, and for forwarding a second time: the
// second launch hands its files to the first and exits; the first tries to open them.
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
        for (char const* name : { "a.pdf", "b.zip", "c.pdf", "t.txt" }) {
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
        // Seconds since the process started, so that tests can tell how far apart two
        // events were.
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
            QStringLiteral("[%{time process}] %{if-category}%{category}: %{endif}%{message}"));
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

    // Starts the first instance and waits until it shows its first location.
    void startFirst(QStringList const& arguments = {})
    {
        prepare(first, arguments);
        first.start();
        ASSERT_TRUE(waitForOutput(QStringLiteral("Location:"))) << output.toStdString();
    }

    // Launches second instances at the same moment and waits until each has handed over
    // its files and exited.
    void launchSeconds(int count, QStringList const& arguments)
    {
        std::vector<std::unique_ptr<QProcess>> seconds;
        for (int i = 0; i < count; ++i) {
            seconds.push_back(std::make_unique<QProcess>());
            prepare(*seconds.back(), arguments);
        }
        for (auto& second : seconds)
            second->start();
        for (auto& second : seconds) {
            ASSERT_TRUE(second->waitForFinished(20000));
            EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
        }
    }

    // The process times of the lines that contain the text, in order.
    std::vector<double> timesOf(QString const& text)
    {
        output += QString::fromLocal8Bit(first.readAll());
        std::vector<double> times;
        for (QString const& line : output.split(QLatin1Char('\n'))) {
            if (!line.contains(text))
                continue;
            qsizetype const close = line.indexOf(QLatin1Char(']'));
            times.push_back(line.mid(1, close - 1).trimmed().toDouble());
        }
        return times;
    }

    QString executable;
    QTemporaryDir home;
    QProcess first;
    QString output;
};

TEST_F(HostProcessTest, ASecondLaunchForwardsItsFilesToTheRunningInstanceAndExits)
{
    startFirst({ QStringLiteral("a.pdf") });
    ASSERT_TRUE(waitForOutput(QStringLiteral("Cannot open document ") + home.filePath(QStringLiteral("a.pdf"))))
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
    // This build cannot open documents: the request fails with the reason and the
    // location stays where it was.
    ASSERT_TRUE(waitForOutput(
        QStringLiteral("Opening documents is not available in this build. (1 more file could not be opened.)")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Cannot open document ") + home.filePath(QStringLiteral("b.zip"))));
    EXPECT_EQ(output.count(QStringLiteral("Location:")), 1) << output.toStdString();
}

// Two launches that hand over the same file in quick succession are one request; the same
// file asked for again once the repeat window has passed is a new one.
TEST_F(HostProcessTest, TheSameFileForwardedTwiceWithinTheRepeatWindowIsOpenedOnce)
{
    startFirst();
    QString const file = home.filePath(QStringLiteral("c.pdf"));
    QString const opening = QStringLiteral("Cannot open document ") + file;
    QString const forwarded = QStringLiteral("A second launch forwarded 1 file(s)");
    auto openings = [&] { return timesOf(opening).size(); };

    // Once a forwarded file has been tried, the App listens: later requests reach it one
    // by one instead of waiting together in the host's queue.
    launchSeconds(1, { home.filePath(QStringLiteral("a.pdf")) });
    ASSERT_TRUE(waitForOutput(QStringLiteral("Cannot open document ") + home.filePath(QStringLiteral("a.pdf"))))
        << output.toStdString();

    // The two launches start together; on a busy machine they may still arrive further
    // apart than the window, and then the pair is tried again.
    bool paired = false;
    for (int attempt = 0; attempt < 4 && !paired; ++attempt) {
        std::size_t const before = openings();
        std::size_t const forwardsBefore = timesOf(forwarded).size();
        launchSeconds(2, { file });
        ASSERT_TRUE(QTest::qWaitFor([&] { return timesOf(forwarded).size() == forwardsBefore + 2; }, 20000))
            << output.toStdString();
        auto const times = timesOf(forwarded);
        double const gap = times.back() - times[times.size() - 2];
        ASSERT_TRUE(QTest::qWaitFor([&] { return openings() > before; }, 20000)) << output.toStdString();
        QTest::qWait(1000); // past the window: a second opening would have happened by now
        if (gap < 0.6) {
            EXPECT_EQ(openings(), before + 1) << "gap " << gap << "\n" << output.toStdString();
            paired = true;
        } else if (gap > 0.9) {
            EXPECT_EQ(openings(), before + 2) << "gap " << gap << "\n" << output.toStdString();
        }
    }
    ASSERT_TRUE(paired) << "the launches never arrived within the window\n" << output.toStdString();

    std::size_t const before = openings();
    launchSeconds(1, { file });
    ASSERT_TRUE(QTest::qWaitFor([&] { return openings() == before + 1; }, 20000)) << output.toStdString();
}

// The App reaches the platform services the host registered.
TEST_F(HostProcessTest, TheAppReadsThePackageInformationTheHostRegistered)
{
    startFirst();
    QString const version = qEnvironmentVariable("TESSARIN_VERSION");
    ASSERT_FALSE(version.isEmpty());
    ASSERT_TRUE(waitForOutput(QStringLiteral("Package: tessarin %1 (Tessarin)").arg(version))) << output.toStdString();
}

// The trash channel of the running executable moves a file into the user's trash, and
// answers an error for a file that is not there.
TEST_F(HostProcessTest, TheTrashChannelMovesAFileToTheUsersTrash)
{
    QString const file = home.filePath(QStringLiteral("t.txt"));
    prepare(first, {});
    QProcessEnvironment env = first.processEnvironment();
    env.insert(QStringLiteral("TESSARIN_SMOKE_TRASH"), file);
    first.setProcessEnvironment(env);
    first.start();
    ASSERT_TRUE(waitForOutput(QStringLiteral("Moved to the trash: ") + file)) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".local/share/Trash/files/t.txt"))));
    first.kill();
    first.waitForFinished(5000);

    output.clear();
    first.setProcessEnvironment(env);
    first.start();
    ASSERT_TRUE(waitForOutput(QStringLiteral("Could not move to the trash: ") + file + QStringLiteral(" trash_failed")))
        << output.toStdString();
}

}
