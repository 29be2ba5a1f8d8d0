#include "app/platform/files/regular_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessarin::files;

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QString path(char const* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QString write(char const* name, QByteArray const& bytes) const
    {
        QString const at = path(name);
        QFile file(at);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return at;
    }

    QString fifo(char const* name) const
    {
        QString const at = path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
        return at;
    }

    QTemporaryDir m_dir;
};

TEST_F(RegularFileTest, ReadsTheWholeFileUpToTheCap)
{
    QString const small = write("small.txt", "12345");
    for (auto const& [cap, status, bytes] : std::vector<std::tuple<qint64, FileReadStatus, QByteArray>> {
             { 5, FileReadStatus::ok, "12345" },
             { 100, FileReadStatus::ok, "12345" },
             { 4, FileReadStatus::tooLarge, {} },
             { 0, FileReadStatus::tooLarge, {} },
         }) {
        auto const read = readRegularFile(small, cap);
        EXPECT_EQ(read.status, status) << cap;
        EXPECT_EQ(read.bytes, bytes) << cap;
    }
    auto const empty = readRegularFile(write("empty.txt", {}), 0);
    EXPECT_EQ(empty.status, FileReadStatus::ok);
    EXPECT_TRUE(empty.bytes.isEmpty());
}

TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    QString const pipe = fifo("pipe");
    QString const linkToPipe = path("link-to-pipe");
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));
    QString const target = write("target.txt", "text");
    QString const linkToFile = path("link-to-file");
    ASSERT_TRUE(QFile::link(target, linkToFile));
    QString const dangling = path("dangling");
    ASSERT_TRUE(QFile::link(path("nowhere"), dangling));

    struct Case {
        QString path;
        Links links;
        FileReadStatus status;
    };
    // A FIFO without a writer would block an ordinary open forever; each of these must answer.
    for (auto const& c : std::vector<Case> {
             { pipe, Links::follow, FileReadStatus::notRegular },
             { linkToPipe, Links::follow, FileReadStatus::notRegular },
             { linkToPipe, Links::refuse, FileReadStatus::notRegular },
             { m_dir.path(), Links::follow, FileReadStatus::notRegular },
             { QStringLiteral("/dev/zero"), Links::follow, FileReadStatus::notRegular },
             { linkToFile, Links::follow, FileReadStatus::ok },
             { linkToFile, Links::refuse, FileReadStatus::notRegular },
             { dangling, Links::follow, FileReadStatus::missing },
             { dangling, Links::refuse, FileReadStatus::notRegular },
             { path("absent.txt"), Links::follow, FileReadStatus::missing },
             { path("target.txt/below"), Links::follow, FileReadStatus::missing },
             { QString(), Links::follow, FileReadStatus::missing },
         }) {
        EXPECT_EQ(readRegularFile(c.path, 1024, c.links).status, c.status) << c.path.toStdString();
    }
}

TEST_F(RegularFileTest, AFileThatCannotBeReadIsUnreadableNotMissing)
{
    // A regular file whose reads fail: the process's own memory at address 0.
    auto const memory = readRegularFile(QStringLiteral("/proc/self/mem"), 1024);
    EXPECT_EQ(memory.status, FileReadStatus::unreadable);
    EXPECT_NE(memory.systemError, 0);
    EXPECT_TRUE(describeFileRead(memory, 1024).startsWith(QStringLiteral("cannot be read: ")));

    // Permissions bind only those who are not the superuser.
    if (::geteuid() != 0) {
        QString const locked = write("locked.txt", "secret");
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
        auto const read = readRegularFile(locked, 1024);
        EXPECT_EQ(read.status, FileReadStatus::unreadable);
        EXPECT_EQ(read.systemError, EACCES);
    }
}

TEST_F(RegularFileTest, AFileRewrittenDuringTheReadIsReadAgain)
{
    QString const file = write("doc.txt", QByteArray(200'000, 'a'));
    QList<int> attempts;
    {
        ScopedReadHook hook([&](QString const& at, int attempt) {
            if (at != file)
                return;
            attempts << attempt;
            if (attempt == 0) // cut short in the middle of the first read
                ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), 10), 0);
        });
        auto const read = readRegularFile(file, 1'000'000);
        EXPECT_EQ(read.status, FileReadStatus::ok);
        EXPECT_EQ(read.bytes, QByteArray(10, 'a'));
    }
    EXPECT_EQ(attempts, (QList<int> { 0, 1 }));
}

TEST_F(RegularFileTest, AFileReplacedDuringTheReadIsReadAgain)
{
    QString const file = write("doc.txt", "old content");
    QString const next = write("next.txt", "new");
    ScopedReadHook hook([&](QString const& at, int attempt) {
        if (at == file && attempt == 0)
            ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(file).constData()), 0);
    });
    auto const read = readRegularFile(file, 1024);
    EXPECT_EQ(read.status, FileReadStatus::ok);
    EXPECT_EQ(read.bytes, QByteArray("new"));
}

TEST_F(RegularFileTest, AFileThatKeepsChangingIsNotReturned)
{
    QString const file = write("log.txt", "line\n");
    int calls = 0;
    ScopedReadHook hook([&](QString const& at, int) {
        if (at != file)
            return;
        ++calls;
        QFile append(file);
        ASSERT_TRUE(append.open(QIODevice::Append));
        append.write("more\n");
    });
    auto const read = readRegularFile(file, 1024);
    EXPECT_EQ(read.status, FileReadStatus::changing);
    EXPECT_TRUE(read.bytes.isEmpty());
    EXPECT_EQ(calls, maxReadAttempts);
    EXPECT_EQ(describeFileRead(read, 1024), QStringLiteral("kept changing while it was read"));
}

TEST_F(RegularFileTest, AFileThatGrowsPastTheCapDuringTheReadIsTooLarge)
{
    QString const file = write("grows.txt", QByteArray(100, 'x'));
    ScopedReadHook hook([&](QString const& at, int) {
        if (at != file)
            return;
        QFile append(file);
        ASSERT_TRUE(append.open(QIODevice::Append));
        append.write(QByteArray(1000, 'y'));
    });
    EXPECT_EQ(readRegularFile(file, 500).status, FileReadStatus::tooLarge);
}

} // namespace
