#include "app/core/versioning/workspace_snapshotter.h"
#include "versioning_test_support.h"

#include "app/core/versioning/hashing.h"
#include "app/core/versioning/version_files.h"
#include "app/platform/files/regular_file.h"

using namespace tessarin::versioning;
using namespace tessarin::versioning::testing;

class SnapshotterTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_root = path(QStringLiteral("w"));
        QDir().mkpath(m_root);
        m_snapshotter = std::make_unique<WorkspaceSnapshotter>(m_root, m_store, std::nullopt);
    }
    void capture(bool before, QString tool = QStringLiteral("bash"))
    {
        wait(m_snapshotter->capture(before, QStringLiteral("m"), QStringLiteral("s"), tool));
    }
    QString file(QString const& relative) const { return m_root + QLatin1Char('/') + relative; }
    std::vector<DocumentVersion> versionsOf(QString const& filePath)
    {
        auto document = wait(store().findDocumentByPath(filePath, std::nullopt));
        return document ? wait(store().versionsFor(document->id)) : std::vector<DocumentVersion> {};
    }
    // Moves the file's time back so the next capture sees a change even within one second.
    static void touchBack(QString const& filePath, int seconds)
    {
        QFile f(filePath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
    }

    QString m_root;
    std::unique_ptr<WorkspaceSnapshotter> m_snapshotter;
};

TEST_F(SnapshotterTest, BaselineCommitsAtMostOneHundredFiles)
{
    for (int i = 0; i < 150; ++i)
        writeFile(file(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'))), "content " + QByteArray::number(i));
    capture(true);
    auto versions = allVersions();
    ASSERT_EQ(versions.size(), 100u);
    for (auto const& v : versions) {
        EXPECT_EQ(v.summary, QStringLiteral("Before bash"));
        EXPECT_EQ(v.author, QStringLiteral("system"));
        EXPECT_EQ(v.changeKind, QStringLiteral("modified"));
    }
    EXPECT_TRUE(versionsOf(file(QStringLiteral("f099.txt"))).size() == 1) << "files are taken in name order";
    EXPECT_TRUE(versionsOf(file(QStringLiteral("f100.txt"))).empty());
    EXPECT_TRUE(m_snapshotter->entryFor(file(QStringLiteral("f120.txt")))->sha256.isEmpty());
    EXPECT_EQ(m_snapshotter->indexSize(), 150);

    writeFile(file(QStringLiteral("f120.txt")), "changed later");
    touchBack(file(QStringLiteral("f120.txt")), 5);
    capture(false);
    auto later = versionsOf(file(QStringLiteral("f120.txt")));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].summary, QStringLiteral("Changed by bash"));
    EXPECT_EQ(later[0].author, QStringLiteral("agent"));
    EXPECT_EQ(later[0].changeKind, QStringLiteral("created"));
    EXPECT_EQ(later[0].messageId, QStringLiteral("m"));
}

TEST_F(SnapshotterTest, LargeFilesWaitUntilTheyChange)
{
    QByteArray big(30 * 1024 * 1024, 'a');
    writeFile(file(QStringLiteral("big.txt")), big);
    capture(true);
    EXPECT_TRUE(allVersions().empty());
    big[0] = 'b';
    writeFile(file(QStringLiteral("big.txt")), big);
    touchBack(file(QStringLiteral("big.txt")), 3);
    capture(false);
    auto versions = versionsOf(file(QStringLiteral("big.txt")));
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].sha256, sha256OfBytes(big));
}

TEST_F(SnapshotterTest, MovesKeepTheirHistory)
{
    writeFile(file(QStringLiteral("a.md")), "moving content");
    writeFile(file(QStringLiteral("dup1.txt")), "twin");
    writeFile(file(QStringLiteral("dup2.txt")), "twin");
    capture(true);
    auto original = versionsOf(file(QStringLiteral("a.md")));
    ASSERT_EQ(original.size(), 1u);
    ASSERT_TRUE(QFile::rename(file(QStringLiteral("a.md")), file(QStringLiteral("sub/b.md")))
        || (QDir().mkpath(file(QStringLiteral("sub")))
            && QFile::rename(file(QStringLiteral("a.md")), file(QStringLiteral("sub/b.md")))));
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("dup1.txt"))));
    ASSERT_TRUE(QFile::rename(file(QStringLiteral("dup2.txt")), file(QStringLiteral("twin.txt"))));
    capture(false);

    auto moved = versionsOf(file(QStringLiteral("sub/b.md")));
    ASSERT_EQ(moved.size(), 1u) << "a moved file keeps its one history";
    EXPECT_EQ(moved[0].documentId, original[0].documentId);
    EXPECT_TRUE(versionsOf(file(QStringLiteral("a.md"))).empty());
    // Two vanished files with the same content and one new file: the first is moved, the
    // second recorded as deleted.
    auto twin = versionsOf(file(QStringLiteral("twin.txt")));
    ASSERT_EQ(twin.size(), 1u);
    auto dup2 = versionsOf(file(QStringLiteral("dup2.txt")));
    ASSERT_EQ(dup2.size(), 2u);
    EXPECT_EQ(dup2[0].summary, QStringLiteral("Deleted by bash"));
    EXPECT_EQ(dup2[0].changeKind, QStringLiteral("deleted"));
    for (auto const& v : allVersions())
        EXPECT_NE(v.changeKind, QStringLiteral("created"));
}

TEST_F(SnapshotterTest, DeletionsOnlyForTrackedFiles)
{
    writeFile(file(QStringLiteral("tracked.txt")), "t");
    capture(true);
    writeFile(file(QStringLiteral("untracked.txt")), "u");
    auto untrackedVersions = [&] { return versionsOf(file(QStringLiteral("untracked.txt"))); };
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("tracked.txt"))));
    capture(false);
    auto versions = versionsOf(file(QStringLiteral("tracked.txt")));
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].summary, QStringLiteral("Deleted by bash"));
    EXPECT_EQ(untrackedVersions().size(), 1u);

    // A file the store never tracked vanishes without a trace.
    WorkspaceSnapshotter fresh(m_root, m_store, std::nullopt);
    writeFile(file(QStringLiteral("huge.tif")), {});
    QFile::resize(file(QStringLiteral("huge.tif")), maxVersionedFileBytes + 1);
    wait(fresh.capture(false, {}, {}, QStringLiteral("bash")));
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("huge.tif"))));
    std::size_t const before = allVersions().size();
    wait(fresh.capture(false, {}, {}, QStringLiteral("bash")));
    EXPECT_EQ(allVersions().size(), before);
}

TEST_F(SnapshotterTest, SkippedFoldersNamesAndCase)
{
    writeFile(file(QStringLiteral("node_modules/pkg/readme.md")), "npm");
    writeFile(file(QStringLiteral(".git/notes.txt")), "git");
    writeFile(file(QStringLiteral(".tessarin_backups/old.docx")), "backup");
    writeFile(file(QStringLiteral("deep/build/out.pdf")), "built");
    writeFile(file(QStringLiteral(".DS_Store")), "mac");
    writeFile(file(QStringLiteral("clip.mp4")), "video");
    writeFile(file(QStringLiteral("script.sh")), "echo");
    writeFile(file(QStringLiteral("Makefile")), "all:");
    writeFile(file(QStringLiteral("REPORT.DOCX")), "word");
    writeFile(file(QStringLiteral("deep/nested/scan.HEIC")), "photo");
    ASSERT_TRUE(QFile::link(file(QStringLiteral("REPORT.DOCX")), file(QStringLiteral("link.docx"))));
    capture(true);
    QStringList recorded;
    for (auto const& v : allVersions())
        recorded << wait(store().documentById(v.documentId))->name;
    recorded.sort();
    EXPECT_EQ(recorded, (QStringList { QStringLiteral("REPORT.DOCX"), QStringLiteral("scan.HEIC") }));
}

TEST_F(SnapshotterTest, UnchangedSizeAndTimeAreNotRead)
{
    writeFile(file(QStringLiteral("same.txt")), "aaaa");
    capture(true);
    QDateTime const stamp = QFileInfo(file(QStringLiteral("same.txt"))).lastModified();
    writeFile(file(QStringLiteral("same.txt")), "bbbb");
    {
        QFile f(file(QStringLiteral("same.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    capture(false);
    EXPECT_EQ(versionsOf(file(QStringLiteral("same.txt"))).size(), 1u);
}

TEST_F(SnapshotterTest, AFileThatKeepsChangingIsReadAgainNextTime)
{
    writeFile(file(QStringLiteral("steady.txt")), "steady");
    capture(true);
    QString const growing = file(QStringLiteral("growing.txt"));
    writeFile(growing, "start\n");
    touchBack(growing, 5);
    QDateTime const modified = QFileInfo(growing).lastModified();
    {
        // Replaced on every read by a copy with the same size and time, as a program that
        // saves by renaming does.
        tessarin::files::ScopedReadHook hook([&](QString const& at, int) {
            if (at != growing)
                return;
            QString const copy = growing + QStringLiteral(".new");
            writeFile(copy, "start\n");
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
            f.close();
            ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(growing).constData()), 0);
        });
        capture(false);
    }
    EXPECT_TRUE(versionsOf(growing).empty());
    EXPECT_EQ(m_snapshotter->changingFiles(), QStringList { growing });

    // Once it holds still it is recorded, although its size and time are what the walk saw.
    capture(false);
    EXPECT_TRUE(m_snapshotter->changingFiles().isEmpty());
    auto versions = versionsOf(growing);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].sha256, sha256OfBytes(readFile(growing)));
}

TEST_F(SnapshotterTest, MissingRootChangesNothing)
{
    WorkspaceSnapshotter missing(path(QStringLiteral("nowhere")), m_store, std::nullopt);
    wait(missing.capture(true, {}, {}, QStringLiteral("bash")));
    EXPECT_FALSE(missing.primed());
    WorkspaceSnapshotter blank(QStringLiteral("  "), m_store, std::nullopt);
    wait(blank.capture(true, {}, {}, QStringLiteral("bash")));
    EXPECT_FALSE(blank.primed());
    capture(true);
    EXPECT_TRUE(m_snapshotter->primed());
}

TEST_F(SnapshotterTest, TruncatedCaptureRecordsNoDeletions)
{
    for (int i = 0; i < maxCaptureFiles + 2; ++i) {
        QFile f(file(QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(i));
    }
    capture(true);
    ASSERT_EQ(allVersions().size(), 100u);
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("f00000.txt"))));
    capture(false);
    for (auto const& v : allVersions())
        EXPECT_NE(v.changeKind, QStringLiteral("deleted"));
    EXPECT_TRUE(m_snapshotter->entryFor(file(QStringLiteral("f00000.txt")))) << "the unseen file stays in the index";
}
