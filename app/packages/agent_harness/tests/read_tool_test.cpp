#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/read_tool.h"
#include "app/packages/agent_harness/hashline/format.h"

#include "app/packages/agent_harness/tests/archive_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    class ReadToolTest : public ::testing::Test {
    protected:
        QTemporaryDir dir;
        std::shared_ptr<HashlineSnapshotStore> snapshots = std::make_shared<HashlineSnapshotStore>();
        AgentToolPtr tool = readFileTool(
            std::make_shared<LocalExecutionEnv>(
                std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}), std::make_shared<LocalShell>()),
            snapshots);

        void put(QString const& name, QByteArray const& bytes)
        {
            QDir().mkpath(QFileInfo(dir.path() + "/" + name).absolutePath());
            QFile file(dir.path() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        ToolOutcome call(Json args) { return QCoro::waitFor(tool->execute(std::move(args), {}, std::nullopt)); }

        QString run(Json args)
        {
            auto outcome = call(std::move(args));
            return outcome ? outcome->joinedText() : QStringLiteral("error: ") + outcome.error().text();
        }
        QString read(QString const& path) { return run({ { "path", path.toStdString() } }); }
    };

    TEST_F(ReadToolTest, TextWindowsSelectorsAndNotices)
    {
        put("notes.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
        EXPECT_EQ(run({ { "path", "notes.txt" }, { "limit", 10 } }),
            "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n\n[1 more lines in file. Use offset=11 to continue.]");
        EXPECT_EQ(read("notes.txt:3-4"), "3\n4\n\n[7 more lines in file. Use offset=5 to continue.]");
        EXPECT_EQ(read("notes.txt:2-3,20-25"), "2\n3\n[Range 20-25 is beyond end of file (11 lines total); skipped]");
        EXPECT_EQ(read("notes.txt:30"),
            "Line 30 is beyond end of file (11 lines total). Use :1 to read from the start, or :11 to read the last "
            "line.");
        EXPECT_EQ(read("notes.txt:0"), "error: Line selector 0 is invalid; lines are 1-indexed. Use :1.");
        EXPECT_EQ(run({ { "path", "notes.txt" }, { "offset", 13 } }),
            "error: Offset 13 is beyond end of file (11 lines total)");
        QString const example = ". Example: read(\"file.qorl:50-100\") for a line window, or read(\"file.qorl\", "
                                "offset: 50, limit: 50) -- never both.";
        auto noted = call({ { "path", "notes.txt:5-6" }, { "offset", 3 } });
        ASSERT_TRUE(noted);
        ASSERT_EQ(noted->content.size(), 2u);
        EXPECT_EQ(noted->joinedText(),
            "5\n6\n\n[5 more lines in file. Use offset=7 to continue.]\nNote: offset/limit cannot be combined with a "
            "path selector; the harness honored the selector and "
            "IGNORED offset"
                + example);
        EXPECT_EQ(run({ { "path", "notes.txt:raw" }, { "limit", 5 }, { "offset", 1 } }),
            "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n\nNote: offset/limit cannot be combined with a path selector; the harness "
            "honored the selector and IGNORED offset and limit"
                + example);

        // A file literally named like a selector wins.
        put("notes.txt:0", "literal");
        EXPECT_EQ(read("notes.txt:0"), "literal");
        EXPECT_EQ(read("missing.txt"),
            "error: FileError(notFound, " + dir.path() + "/missing.txt): No such file or directory");
        put("bad.txt", "\xff\xfe");
        EXPECT_TRUE(read("bad.txt").startsWith("error: FileError(unknown, "));
    }

    TEST_F(ReadToolTest, HashlineReadsRecordTheirSnapshot)
    {
        put("a.txt", "a\nb\nc\n");
        QString const tag = computeFileHash("a\nb\nc\n");
        EXPECT_EQ(run({ { "path", "a.txt" }, { "hashline", true } }), "[a.txt#" + tag + "]\n1:a\n2:b\n3:c\n4:");
        auto snapshot = snapshots->byHash(dir.path() + "/a.txt", tag);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->seenLines, (std::set<qint64> { 1, 2, 3, 4 }));
        EXPECT_EQ(run({ { "path", "a.txt:2-2" }, { "hashline", true } }),
            "[a.txt#" + tag + "]\n2:b\n\n[2 more lines in file. Use offset=3 to continue.]");
        EXPECT_EQ(run({ { "path", "a.txt:1-1,3-3" }, { "hashline", true } }), "[a.txt#" + tag + "]\n1:a\n\n…\n\n3:c");
        EXPECT_EQ(run({ { "path", "a.txt:raw" }, { "hashline", true } }), "a\nb\nc\n");
    }

    TEST_F(ReadToolTest, ArchivesRouteToMembersAndListings)
    {
        QStringList many;
        for (int i = 1; i <= 2100; ++i)
            many << QString::number(i);
        put("docs.zip",
            makeArchive(ArchiveFormat::zip,
                { { "src/", "" }, { "src/a.txt", "alpha\nbeta\ngamma" }, { "src/b.txt", "" }, { "src/c/d.txt", "d" },
                    { "readme.md", "hi" }, { "bin/tool", QByteArray(2048, '\0') },
                    { "long.txt", many.join(u'\n').toUtf8() } }));
        // "bin" is stored only as part of "bin/tool": implied folders follow the stored entries.
        EXPECT_EQ(read("docs.zip"), "src/\nreadme.md (2B)\nlong.txt (9.2KB)\nbin/");
        EXPECT_EQ(read("docs.zip:"), read("docs.zip"));
        EXPECT_EQ(read("docs.zip:src/"), "a.txt (16B)\nb.txt\nc/");
        EXPECT_EQ(read("docs.zip:src:2-"), "b.txt\nc/");
        EXPECT_EQ(read("docs.zip:1-2"), "src/\nreadme.md (2B)");
        EXPECT_EQ(read("docs.zip:999"), "(empty archive directory)");
        EXPECT_EQ(read("docs.zip:src:2-3,5-6"),
            "error: Multi-range line selectors are not supported for archive directory listings.");
        EXPECT_EQ(read("docs.zip:src/a.txt:2-3"), "beta\ngamma");
        EXPECT_EQ(read("docs.zip:src/a.txt:9"),
            "Line 9 is beyond end of archive entry (3 lines total). Use :1 to read from the start, or :3 to read the "
            "last line.");
        EXPECT_EQ(read("docs.zip:bin/tool"), "[Cannot read binary archive entry 'bin/tool' (2.0KB)]");
        EXPECT_TRUE(read("docs.zip:long.txt").endsWith("[Showing lines 1-2000 of 2100. Use offset=2001 to continue.]"));
        EXPECT_EQ(
            read("docs.zip:inner.zip:file.txt"), "error: Path 'docs.zip:inner.zip:file.txt' not found inside archive");
        put("x.zip", "not an archive");
        EXPECT_EQ(read("x.zip"), "error: Cannot read archive: not a ZIP file");
        put("t.tar.gz", makeArchive(ArchiveFormat::tarGz, { { "a/b/c.txt", "c" } }));
        EXPECT_EQ(read("t.tar.gz"), "a/");
        EXPECT_EQ(read("t.tar.gz:a/b/c.txt"), "c");
    }

    TEST_F(ReadToolTest, DatabasePathsAreValidatedNotOpened)
    {
        put("data.db", "not really a database");
        QString const note = "[SQLite database reads are not supported in this environment (no SQLite engine "
                             "available); data.db was not opened.]";
        EXPECT_EQ(read("data.db:users"), note);
        EXPECT_EQ(read("data.db"), note);
        EXPECT_EQ(read("data.db?limit=5"), "error: SQLite query parameters require a table selector or q=SELECT...");
        EXPECT_TRUE(read("other.db:users").startsWith("error: FileError(notFound"));
    }

    TEST_F(ReadToolTest, ImagesVideosAndSkills)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "png");
        put("pic.dat", png);
        auto result = call({ { "path", "pic.dat" } });
        ASSERT_TRUE(result);
        ASSERT_EQ(result->content.size(), 2u);
        EXPECT_EQ(result->joinedText(), "[Image: pic.dat, 40x30]");
        EXPECT_EQ(std::get<ImageContent>(result->content[1]).mimeType, "image/png");
        EXPECT_EQ(
            read("pic.dat:1-5"), "error: Line selectors (:N, :A-B, :raw) apply to text files; 'pic.dat' is an image.");

        put("clip.mp4", "just text");
        EXPECT_EQ(read("clip.mp4"), "just text");
        EXPECT_EQ(
            read("clip.mp4:raw"), "error: Line selectors (:N, :A-B, :raw) apply to text files; 'clip.mp4' is a video.");

        EXPECT_TRUE(read("builtin://skills/create-goal/SKILL.md:1-2").startsWith("---\nname: create-goal"));
        put("skills/self-settings/SKILL.md.pointer", "builtin://skills/self-settings/SKILL.md\n");
        EXPECT_TRUE(read("skills/self-settings/SKILL.md:2").startsWith("name: self-settings"));
        put("skills/other/SKILL.md.pointer", "builtin://skills/self-settings/SKILL.md\n");
        EXPECT_EQ(read("skills/other/SKILL.md"),
            "error: read skills/other/SKILL.md: skill pointer refused: pointer target "
            "builtin://skills/self-settings/SKILL.md does not match the skill directory other");
    }

    TEST_F(ReadToolTest, VeryLargeFilesStreamWindowsOnly)
    {
        put("big.log", "first\nsecond\n");
        QFile file(dir.path() + "/big.log");
        ASSERT_TRUE(file.resize(maxWholeReadBytes + 1));
        EXPECT_EQ(read("big.log:1-2"), "first\nsecond\n\n[1 more lines in file. Use offset=3 to continue.]");
        EXPECT_EQ(run({ { "path", "big.log" }, { "limit", 1 } }),
            "first\n\n[2 more lines in file. Use offset=2 to continue.]");
        EXPECT_EQ(read("big.log"),
            "error: File 'big.log' is 64.0MB (67108865 bytes), above the 67108864-byte limit for reading a file whole. "
            "Read a line window instead (big.log:1-2000, or offset and limit), or use bash: sed -n '1,2000p' big.log");
    }

} // namespace
} // namespace tessarin::agent_harness
