#include "app/packages/agent_harness/env/local_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessarin::agent_harness {
namespace {

    void writeBytes(QString const& path, QByteArray const& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes(QString const& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    class LocalFileSystemTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;
        QString root() const { return dir.path(); }
        LocalFileSystem fs { dir.path(), ProtectedPaths {} };
    };

    TEST(LocalFileSystemResolve, JoinsRelativePathsAndKeepsTheRest)
    {
        LocalFileSystem const fs(QStringLiteral("/w"), ProtectedPaths {});
        struct Case {
            char const* path;
            char const* resolved;
        } const cases[] = {
            { "notes/a.txt", "/w/notes/a.txt" },
            { "/etc/hosts", "/etc/hosts" },
            { "C:\\x", "C:\\x" },
            { "d:/x", "d:/x" },
            { "C:x", "/w/C:x" },
            { "../x", "/w/../x" },
            { "", "/w/" },
            { "~/x", "/w/~/x" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(fs.absolutePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.resolved)) << c.path;
    }

    TEST_F(LocalFileSystemTest, ReadsFilesAndMapsFailures)
    {
        writeBytes(root() + "/a.txt", "héllo");
        writeBytes(root() + "/bad.txt", QByteArray("ok\xff\xfe", 4));
        QDir(root()).mkdir("sub");
        writeBytes(root() + "/sub/x.txt", "x");

        EXPECT_EQ(fs.readTextNow("a.txt").value(), QStringLiteral("héllo"));
        // ".." is served as written.
        EXPECT_EQ(fs.readTextNow("sub/../a.txt").value(), QStringLiteral("héllo"));

        auto folder = fs.readTextNow("sub");
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.error().text(), QStringLiteral("FileError(isDirectory, ") + root() + "/sub): Is a directory");

        auto missing = fs.readBytesNow("none.txt");
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().code, FileErrorCode::notFound);
        EXPECT_EQ(missing.error().path, root() + "/none.txt");

        auto invalid = fs.readTextNow("bad.txt");
        ASSERT_FALSE(invalid);
        EXPECT_EQ(invalid.error().code, FileErrorCode::unknown);
        EXPECT_EQ(fs.readBytesNow("bad.txt").value(), QByteArray("ok\xff\xfe", 4));

        auto underFile = fs.readBytesNow("a.txt/x");
        ASSERT_FALSE(underFile);
        EXPECT_EQ(underFile.error().code, FileErrorCode::notDirectory);
    }

    TEST(FileErrorMapping, ErrorNumbersGiveTheirCodes)
    {
        struct Case {
            int error;
            FileErrorCode code;
        } const cases[] = {
            { EPERM, FileErrorCode::permissionDenied },
            { EIO, FileErrorCode::permissionDenied },
            { EACCES, FileErrorCode::permissionDenied },
            { ENOTDIR, FileErrorCode::notDirectory },
            { ENOENT, FileErrorCode::notFound },
            { EEXIST, FileErrorCode::unknown },
        };
        for (auto const& c : cases)
            EXPECT_EQ(fileErrorFromErrno(c.error, "/p").code, c.code) << c.error;
        EXPECT_EQ(fileErrorFromErrno(ENOENT, "/w/a.txt").text(),
            QStringLiteral("FileError(notFound, /w/a.txt): No such file or directory"));
    }

    TEST_F(LocalFileSystemTest, InfoExistsAndListing)
    {
        writeBytes(root() + "/b", "1");
        writeBytes(root() + "/A", "2");
        writeBytes(root() + "/.hidden", "3");
        QDir(root()).mkdir("dir");
        ASSERT_EQ(::symlink("missing-target", QFile::encodeName(root() + "/broken").constData()), 0);
        ASSERT_EQ(::symlink("dir", QFile::encodeName(root() + "/linked").constData()), 0);

        auto entries = fs.listDirNow(".");
        ASSERT_TRUE(entries);
        QStringList names;
        for (auto const& entry : *entries)
            names << entry.name + (entry.kind == FileKind::directory ? "/" : "");
        EXPECT_EQ(names, (QStringList { ".hidden", "A", "b", "dir/", "linked/" }));

        EXPECT_TRUE(fs.existsNow("broken").value());
        EXPECT_FALSE(fs.existsNow("nothing").value());
        auto brokenInfo = fs.fileInfoNow("broken");
        ASSERT_FALSE(brokenInfo);
        EXPECT_EQ(brokenInfo.error().text(),
            QStringLiteral("FileError(notFound, ") + root() + "/broken): No such file or directory");
        EXPECT_EQ(fs.fileInfoNow("dir/").value().name, QString());

        auto ofFile = fs.listDirNow("b");
        ASSERT_FALSE(ofFile);
        EXPECT_EQ(ofFile.error().code, FileErrorCode::notDirectory);
    }

    TEST_F(LocalFileSystemTest, SocketsAreNoKindOfThisEnvironment)
    {
        QString const path = root() + "/s";
        int const fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        QByteArray const native = QFile::encodeName(path);
        if (native.size() >= qsizetype(sizeof(address.sun_path)))
            GTEST_SKIP() << "temporary folder path too long for a socket";
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        auto info = fs.fileInfoNow("s");
        ::close(fd);
        ASSERT_FALSE(info);
        EXPECT_EQ(info.error().code, FileErrorCode::invalid);
        EXPECT_EQ(info.error().message, QStringLiteral("Unsupported file type"));
        auto read = fs.readBytesNow("s");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, FileErrorCode::invalid);
    }

    TEST_F(LocalFileSystemTest, WritesCreateFoldersAndReplaceAtomically)
    {
        ASSERT_TRUE(fs.writeNow("a/b/c.txt", QStringLiteral("one")));
        EXPECT_EQ(readBytes(root() + "/a/b/c.txt"), "one");
        ASSERT_TRUE(fs.createDirNow("a/b"));
        ASSERT_TRUE(fs.createDirNow("x/y/z"));
        EXPECT_TRUE(QFileInfo(root() + "/x/y/z").isDir());

        // Permission bits survive a rewrite.
        ::chmod(QFile::encodeName(root() + "/a/b/c.txt").constData(), 0640);
        ASSERT_TRUE(fs.writeNow("a/b/c.txt", QStringLiteral("two")));
        struct stat info { };
        ::stat(QFile::encodeName(root() + "/a/b/c.txt").constData(), &info);
        EXPECT_EQ(info.st_mode & 0777, 0640u);

        // A failure after the new content is written leaves the old content and no stray file.
        {
            LocalFileSystem::ScopedWriteFault fault([](QString const&) { return false; });
            auto failed = fs.writeNow("a/b/c.txt", QStringLiteral("three"));
            ASSERT_FALSE(failed);
            EXPECT_EQ(failed.error().path, root() + "/a/b/c.txt");
        }
        EXPECT_EQ(readBytes(root() + "/a/b/c.txt"), "two");
        EXPECT_EQ(QDir(root() + "/a/b").entryList(QDir::Files | QDir::Hidden).size(), 1);

        // A link stays a link; the file behind it gets the content.
        ASSERT_EQ(::symlink("a/b/c.txt", QFile::encodeName(root() + "/link.txt").constData()), 0);
        ASSERT_TRUE(fs.writeNow("link.txt", QStringLiteral("four")));
        EXPECT_TRUE(QFileInfo(root() + "/link.txt").isSymLink());
        EXPECT_EQ(readBytes(root() + "/a/b/c.txt"), "four");

        auto underFile = fs.writeNow("a/b/c.txt/d.txt", QStringLiteral("x"));
        ASSERT_FALSE(underFile);
    }

    TEST_F(LocalFileSystemTest, StreamsLinesWithoutHoldingTheFile)
    {
        writeBytes(root() + "/l.txt", "a\nbb\n\nccc");
        QStringList lines;
        ASSERT_TRUE(fs.readLinesNow("l.txt", [&](QByteArrayView line) {
            lines << QString::fromUtf8(line);
            return true;
        }));
        EXPECT_EQ(lines, (QStringList { "a", "bb", "", "ccc" }));
        writeBytes(root() + "/t.txt", "x\n");
        lines.clear();
        ASSERT_TRUE(fs.readLinesNow("t.txt", [&](QByteArrayView line) {
            lines << QString::fromUtf8(line);
            return true;
        }));
        EXPECT_EQ(lines, (QStringList { "x", "" }));
        EXPECT_EQ(fs.fileSizeNow("t.txt").value(), 2);
    }

    TEST(ProtectedPathsTest, RefusesTheApplicationsOwnDataThroughLinksAndDots)
    {
        QTemporaryDir dir;
        QString const data = dir.path() + "/data";
        QDir().mkpath(data + "/keys");
        writeBytes(data + "/preferences.json", "{\"token\":\"secret\"}");
        writeBytes(data + "/keys/secrets.key", "key");
        writeBytes(data + "/notes.txt", "fine");
        QDir().mkpath(dir.path() + "/work");
        ASSERT_EQ(
            ::symlink(QFile::encodeName(data).constData(), QFile::encodeName(dir.path() + "/work/d").constData()), 0);

        LocalFileSystem fs(dir.path() + "/work",
            ProtectedPaths({ data + "/preferences.json", data + "/db.sqlite-wal" }, { data + "/keys" }));
        for (char const* path : { "d/preferences.json", "../data/./preferences.json", "d/keys", "d/keys/secrets.key",
                 "d/keys/new.txt", "d/db.sqlite-wal" }) {
            auto read = fs.readBytesNow(QString::fromUtf8(path));
            ASSERT_FALSE(read) << path;
            EXPECT_EQ(read.error().code, FileErrorCode::permissionDenied) << path;
            EXPECT_EQ(read.error().message, QStringLiteral("Access to the application's own data is not allowed"));
        }
        EXPECT_FALSE(fs.writeNow("d/preferences.json", "{}"));
        EXPECT_FALSE(fs.writeNow("d/keys/other", "x"));
        EXPECT_FALSE(fs.listDirNow("d/keys"));
        EXPECT_FALSE(fs.existsNow("d/keys/secrets.key"));
        EXPECT_EQ(readBytes(data + "/preferences.json"), "{\"token\":\"secret\"}");
        // Everything else in the data folder is served.
        EXPECT_EQ(fs.readBytesNow("d/notes.txt").value(), "fine");
        EXPECT_TRUE(fs.listDirNow("d"));

        // A link made later to a protected file is refused as well.
        ASSERT_EQ(::symlink(QFile::encodeName(data + "/preferences.json").constData(),
                      QFile::encodeName(dir.path() + "/work/p").constData()),
            0);
        EXPECT_FALSE(fs.readBytesNow("p"));
        EXPECT_FALSE(fs.writeNow("p", "x"));
    }

    TEST(ProtectedPathsTest, StandardPlacesNameEveryOwnFile)
    {
        ProtectedPaths const paths = ProtectedPaths::applicationOwnData();
        QStringList names;
        for (QString const& file : paths.files())
            names << QFileInfo(file).fileName();
        for (char const* name : { "preferences.json", "secrets.json", "secrets.key", "tessarin_local.sqlite",
                 "tessarin_local.sqlite-wal", "tessarin_local.sqlite-shm", "tessarin_local.sqlite-journal" })
            EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
        ASSERT_EQ(paths.folders().size(), 1);
        EXPECT_TRUE(paths.folders()[0].endsWith("tessarin/keys"));
    }

} // namespace
} // namespace tessarin::agent_harness
