#include "app/platform/channels/channels.h"
#include "host/services/host_channels.h"
#include "host/services/launch_files.h"
#include "host/services/open_with_bridge.h"
#include "host/services/single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace tessarin;
using namespace tessarin::host;

class HostChannelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (char const* name : { "x.pdf", "y.docx" }) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        bridge = new OpenWithBridge([this] { return now; });
        attachHostChannels(messenger, bridge);
    }
    void TearDown() override { delete bridge; }
    QString path(char const* name) const { return folder.filePath(QString::fromLatin1(name)); }
    channels::MethodResponse call(char const* channel, char const* method, QVariant arguments = {})
    {
        return messenger.send(QString::fromLatin1(channel), { QString::fromLatin1(method), arguments });
    }

    QTemporaryDir folder;
    std::chrono::steady_clock::time_point now { 1000s };
    channels::ChannelMessenger messenger;
    OpenWithBridge* bridge = nullptr;
};

TEST_F(HostChannelsTest, TakeInitialFilesEmptiesTheQueueOnce)
{
    bridge->enqueuePaths({ path("x.pdf"), path("y.docx") });
    auto const first = call(kOpenWithChannel, "takeInitialFiles");
    ASSERT_TRUE(first.isSuccess());
    QVariantList const entries = first.value().toList();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toMap().value("path").toString(), path("x.pdf"));
    EXPECT_EQ(entries[0].toMap().value("name").toString(), QStringLiteral("x.pdf"));
    EXPECT_EQ(entries[1].toMap().value("name").toString(), QStringLiteral("y.docx"));
    EXPECT_TRUE(call(kOpenWithChannel, "takeInitialFiles").value().toList().isEmpty());
    EXPECT_EQ(call(kOpenWithChannel, "other").kind(), channels::MethodResponse::Kind::NotImplemented);

    // Once the bridge is gone the answer is an empty list, not a failure.
    delete bridge;
    bridge = nullptr;
    auto const gone = call(kOpenWithChannel, "takeInitialFiles");
    EXPECT_TRUE(gone.isSuccess());
    EXPECT_TRUE(gone.value().toList().isEmpty());
}

TEST_F(HostChannelsTest, ListeningFlushesTheQueueThenDeliversEachBatch)
{
    bridge->enqueuePaths({ path("x.pdf") });
    channels::EventChannel const events(QString::fromLatin1(kOpenWithEventsChannel), messenger);
    auto subscription = events.listen();
    QSignalSpy received(subscription.get(), &channels::EventSubscription::event);
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.takeFirst().at(0).toList().size(), 1);
    bridge->enqueuePaths({ path("y.docx") });
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.takeFirst().at(0).toList().at(0).toMap().value("name").toString(), QStringLiteral("y.docx"));
    EXPECT_EQ(bridge->pendingCount(), 0);

    subscription.reset();
    now += 1s;
    bridge->enqueuePaths({ path("x.pdf") });
    EXPECT_EQ(bridge->pendingCount(), 1);
}

TEST_F(HostChannelsTest, TrashAnswersItsErrorCodes)
{
    struct Case {
        char const* what;
        char const* method;
        QVariant arguments;
        channels::MethodResponse::Kind kind;
        char const* code;
    };
    QVariantMap const emptyPath { { QStringLiteral("path"), QString() } };
    QVariantMap const missing { { QStringLiteral("path"), folder.filePath(QStringLiteral("gone.pdf")) } };
    QVariantMap const present { { QStringLiteral("path"), path("x.pdf") } };
    using Kind = channels::MethodResponse::Kind;
    for (Case const& c : {
             Case { "empty path", "trash", emptyPath, Kind::Error, "bad_args" },
             Case { "a list", "trash", QVariantList { path("x.pdf") }, Kind::Error, "bad_args" },
             Case { "a text", "trash", path("x.pdf"), Kind::Error, "bad_args" },
             Case { "missing file", "trash", missing, Kind::Error, "trash_failed" },
             Case { "another method", "delete", present, Kind::NotImplemented, "" },
             Case { "a file", "trash", present, Kind::Success, "" },
         }) {
        auto const answer = call(kTrashChannel, c.method, c.arguments);
        EXPECT_EQ(answer.kind(), c.kind) << c.what;
        EXPECT_EQ(answer.code(), QString::fromLatin1(c.code)) << c.what;
        if (QString::fromLatin1(c.code) == QLatin1String("bad_args")) {
            EXPECT_EQ(answer.message(), QStringLiteral("A file path is required"));
        }
        if (QString::fromLatin1(c.code) == QLatin1String("trash_failed")) {
            EXPECT_FALSE(answer.message().isEmpty());
        }
    }
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
}

TEST(CommandLineFiles, PathsUrlsAndOptions)
{
    QStringList const files
        = commandLineFiles({ QStringLiteral("-style"), QStringLiteral("a.pdf"), QStringLiteral("file:///b/c%20d.docx"),
                               QStringLiteral("https://example.com/x.pdf"), QStringLiteral("/e/../f.txt"),
                               QStringLiteral("--"), QStringLiteral("-g.md") },
            QStringLiteral("/work/here"));
    EXPECT_EQ(files,
        (QStringList { QStringLiteral("/work/here/a.pdf"), QStringLiteral("/b/c d.docx"), QStringLiteral("/f.txt"),
            QStringLiteral("/work/here/-g.md") }));
}

// The repeat window across processes: a second launch forwarding the same files twice in
// a row is one request; forwarding them again after the window is another.
TEST(RepeatWindowAcrossProcesses, ASecondLaunchRepeatedWithinTheWindowIsDropped)
{
    QTemporaryDir folder;
    QString const file = folder.filePath(QStringLiteral("x.pdf"));
    QFile(file).open(QIODevice::WriteOnly);
    QString const socket = folder.filePath(QStringLiteral("s.sock"));

    std::chrono::steady_clock::time_point now { 1000s };
    OpenWithBridge bridge([&] { return now; });
    SingleInstanceServer server(socket);
    ASSERT_TRUE(server.listen());
    QObject::connect(&server, &SingleInstanceServer::filesForwarded, &bridge,
        [&](ForwardedFiles const& files) { bridge.enqueuePaths(files.paths); });
    QSignalSpy forwarded(&server, &SingleInstanceServer::filesForwarded);
    QSignalSpy activated(&bridge, &OpenWithBridge::activateRequested);

    auto launch = [&] {
        QProcess second;
        second.setProgram(QCoreApplication::applicationFilePath());
        second.setArguments({ QStringLiteral("--gtest_filter=RepeatWindowChild.*") });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSARIN_CHILD_SOCKET"), socket);
        env.insert(QStringLiteral("TESSARIN_CHILD_FILE"), file);
        second.setProcessEnvironment(env);
        second.start();
        int const before = forwarded.size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return forwarded.size() > before; }, 10000));
        EXPECT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitCode(), 0);
    };
    launch();
    now += 400ms;
    launch();
    EXPECT_EQ(activated.size(), 1);
    EXPECT_EQ(bridge.pendingCount(), 1);
    // Measured from the batch let through: 0.8 s after it the same file passes again.
    now += 400ms;
    launch();
    EXPECT_EQ(activated.size(), 2);
    EXPECT_EQ(bridge.pendingCount(), 1); // the queue still holds the file once
}

// Runs only as the child of the test above.
TEST(RepeatWindowChild, Forward)
{
    QString const socket = qEnvironmentVariable("TESSARIN_CHILD_SOCKET");
    if (socket.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    EXPECT_TRUE(single_instance::forward(socket, { { qEnvironmentVariable("TESSARIN_CHILD_FILE") }, {} }));
}

}
