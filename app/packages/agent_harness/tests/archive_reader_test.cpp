#include "app/packages/agent_harness/read/archive_reader.h"

#include "app/packages/agent_harness/tests/archive_fixtures.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    QStringList listing(ArchiveReader const& reader, QString const& path)
    {
        QStringList names;
        auto const children = reader.listDirectory(path);
        if (!children)
            return { "error: " + children.error() };
        for (auto const& child : *children)
            names << child.name + (child.node.isDirectory ? "/" : "");
        return names;
    }

    TEST(ArchivePaths, CandidatesFormatsAndNormalisation)
    {
        EXPECT_EQ(parseArchivePathCandidates("outer.zip:inner.zip:file.txt"),
            (std::vector<ArchivePathCandidate> {
                { "outer.zip:inner.zip", "file.txt" }, { "outer.zip", "inner.zip:file.txt" } }));
        EXPECT_EQ(parseArchivePathCandidates("docs.zip::src/"),
            (std::vector<ArchivePathCandidate> { { "docs.zip", "src/" } }));
        EXPECT_TRUE(parseArchivePathCandidates("docs.zip.txt").empty());
        EXPECT_EQ(parseArchivePathCandidates("a\\b.TGZ:x").front().archivePath, "a\\b.TGZ");
        EXPECT_EQ(archiveFormatFromPath("X.Tar.Gz"), ArchiveFormat::tarGz);
        EXPECT_EQ(archiveFormatFromPath("x.tar"), ArchiveFormat::tar);
        EXPECT_EQ(archiveFormatFromPath("x.rar"), std::nullopt);
        EXPECT_EQ(normalizeArchiveLookupPath("a\\.\\b//c/"), "a/b/c");
        EXPECT_EQ(normalizeArchiveLookupPath("a/../b"), std::nullopt);
        EXPECT_EQ(normalizeArchiveLookupPath(""), "");
    }

    TEST(ArchiveReaderTest, IndexesMembersAndImpliedFolders)
    {
        for (ArchiveFormat format : { ArchiveFormat::zip, ArchiveFormat::tar, ArchiveFormat::tarGz }) {
            QByteArray const bytes = makeArchive(
                format, { { "a/b/c.txt", "hello" }, { "../evil", "x" }, { "a/../b", "y" }, { "top.txt", "" } });
            auto reader = ArchiveReader::decode(bytes, format);
            ASSERT_TRUE(reader) << reader.error().toStdString();
            EXPECT_EQ(listing(*reader, ""), (QStringList { "top.txt", "a/" }));
            EXPECT_EQ(listing(*reader, "a"), (QStringList { "b/" }));
            EXPECT_EQ(reader->readFileBytes("a/b/c.txt").value(), "hello");
            EXPECT_EQ(reader->readFileBytes("a/x/../c").error(), "Archive path cannot contain '..'");
            EXPECT_EQ(reader->readFileBytes("nope").error(), "Archive path 'nope' not found");
            EXPECT_EQ(reader->readFileBytes("a/b").error(), "Archive path 'a/b' is a directory");
            EXPECT_EQ(listing(*reader, "top.txt"), QStringList { "error: Archive path 'top.txt' is not a directory" });
        }
    }

    TEST(ArchiveReaderTest, RefusesDamagedAndOversizedContent)
    {
        EXPECT_EQ(
            ArchiveReader::decode("just text", ArchiveFormat::zip).error(), "Cannot read archive: not a ZIP file");
        QByteArray truncated = makeArchive(ArchiveFormat::zip, { { "a.txt", QByteArray(5000, 'a') } });
        truncated.truncate(truncated.size() / 2);
        auto damaged = ArchiveReader::decode(truncated, ArchiveFormat::zip);
        EXPECT_TRUE(!damaged || !damaged->readFileBytes("a.txt"));
        if (!damaged) {
            EXPECT_TRUE(damaged.error().startsWith("Cannot read archive: "));
        }
        EXPECT_TRUE(
            ArchiveReader::decode("not a tar at all", ArchiveFormat::tar).error().startsWith("Cannot read archive: "));

        // A member that inflates past the member limit is counted as it inflates.
        QByteArray const big
            = makeArchive(ArchiveFormat::tarGz, { { "big.bin", QByteArray(maxArchiveEntryBytes + 10, '\0') } });
        ASSERT_LT(big.size(), 1024 * 1024);
        auto reader = ArchiveReader::decode(big, ArchiveFormat::tarGz);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->readFileBytes("big.bin").error(),
            QStringLiteral("Archive entry 'big.bin' is too large to read (%1 bytes > 67108864 byte limit)")
                .arg(maxArchiveEntryBytes + 10));
    }

    TEST(ArchiveReaderTest, TextDetection)
    {
        EXPECT_EQ(decodeUtf8Text("plain"), "plain");
        EXPECT_EQ(decodeUtf8Text(QByteArray("a\0b", 3)), std::nullopt);
        EXPECT_EQ(decodeUtf8Text("\xff\xfe"), std::nullopt);
    }

} // namespace
} // namespace tessarin::agent_harness
