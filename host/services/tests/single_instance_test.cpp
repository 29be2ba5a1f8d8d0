#include "host/services/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace tessarin::host;

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString socket() const { return folder.filePath(QStringLiteral("s.sock")); }
    QTemporaryDir folder;
};

TEST(SingleInstanceCodec, RoundTripsAndRefusesMalformedOrOversizedMessages)
{
    ForwardedFiles const files { { QStringLiteral("/a/x.pdf"), QStringLiteral("/b/ü.docx") }, "token-1" };
    auto const decoded = single_instance::decode(single_instance::encode(files));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->paths, files.paths);
    EXPECT_EQ(decoded->activationToken, files.activationToken);

    EXPECT_FALSE(single_instance::decode("not json"));
    EXPECT_FALSE(single_instance::decode(R"({"paths": [1]})"));
    EXPECT_FALSE(single_instance::decode(R"({"paths": "x"})"));
    QStringList many;
    for (int i = 0; i <= single_instance::kMaxPaths; ++i)
        many.append(QStringLiteral("/p"));
    EXPECT_FALSE(single_instance::decode(single_instance::encode({ many, {} })));
}

TEST_F(SingleInstanceTest, SocketFolderIsPrivate)
{
    qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    auto const path = single_instance::socketPath();
    ASSERT_TRUE(path);
    QFileInfo const info(QFileInfo(*path).path());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);

    // A folder that others may enter is never used.
    QString const loose = folder.filePath(QStringLiteral("loose"));
    QDir().mkpath(loose + QStringLiteral("/tessarin"));
    QFile::setPermissions(loose + QStringLiteral("/tessarin"), QFile::Permissions(0x7777));
    qputenv("XDG_RUNTIME_DIR", loose.toUtf8());
    EXPECT_FALSE(single_instance::socketPath());
}

TEST_F(SingleInstanceTest, ASecondLaunchForwardsItsFilesFromAnotherProcess)
{
    SingleInstanceServer server(socket());
    ASSERT_TRUE(server.listen());
    QSignalSpy received(&server, &SingleInstanceServer::filesForwarded);

    // The second launch is a real process: the test program re-run in its forwarding mode.
    QProcess second;
    second.setProgram(QCoreApplication::applicationFilePath());
    second.setArguments({ QStringLiteral("--gtest_filter=SingleInstanceChild.*") });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSARIN_CHILD_SOCKET"), socket());
    second.setProcessEnvironment(env);
    second.start();
    ASSERT_TRUE(received.wait(10000));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    auto const files = received.takeFirst().at(0).value<ForwardedFiles>();
    EXPECT_EQ(files.paths, QStringList { QStringLiteral("/a/x.pdf") });
    EXPECT_EQ(files.activationToken, "child-token");
}

// Runs only as the child of the test above.
TEST(SingleInstanceChild, Forward)
{
    QString const path = qEnvironmentVariable("TESSARIN_CHILD_SOCKET");
    if (path.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    EXPECT_TRUE(single_instance::forward(path, { { QStringLiteral("/a/x.pdf") }, "child-token" }));
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplacedButALiveOneIsNot)
{
    {
        // A socket file nobody listens on, as a killed instance leaves it.
        QLocalServer stale;
        stale.listen(socket());
        ASSERT_TRUE(QFileInfo::exists(socket()));
        // Closing removes the file; re-create a dead socket file by binding and leaking it.
    }
    {
        int const fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        QByteArray const native = QFile::encodeName(socket());
        std::memcpy(address.sun_path, native.constData(), native.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    SingleInstanceServer first(socket());
    QString error;
    ASSERT_TRUE(first.listen(&error)) << error.toStdString();

    SingleInstanceServer second(socket());
    EXPECT_FALSE(second.listen(&error));
}

TEST_F(SingleInstanceTest, NobodyListeningMeansNotForwarded)
{
    EXPECT_FALSE(single_instance::forward(socket(), { { QStringLiteral("/a") }, {} }, 200));
}

TEST_F(SingleInstanceTest, AnOversizedMessageIsRefused)
{
    SingleInstanceServer server(socket());
    ASSERT_TRUE(server.listen());
    QSignalSpy received(&server, &SingleInstanceServer::filesForwarded);
    auto result = QtConcurrent::run([path = socket()] {
        QLocalSocket client;
        client.connectToServer(path);
        if (!client.waitForConnected(2000))
            return false;
        QByteArray header(4, '\0');
        qToBigEndian<quint32>(quint32(single_instance::kMaxMessageBytes + 1), header.data());
        client.write(header);
        client.waitForBytesWritten(2000);
        // The server hangs up without answering.
        client.waitForDisconnected(3000);
        return client.state() == QLocalSocket::UnconnectedState && client.bytesAvailable() == 0;
    });
    while (!result.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(result.result());
    EXPECT_EQ(received.count(), 0);
}

}
