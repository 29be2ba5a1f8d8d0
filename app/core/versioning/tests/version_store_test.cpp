#include "versioning_test_support.h"

#include "app/core/versioning/hashing.h"

using namespace tessarin::versioning;
using namespace tessarin::versioning::testing;

namespace {

CommitOptions deletion()
{
    CommitOptions options;
    options.changeKind = VersionChangeKind::deleted;
    return options;
}

} // namespace

class VersionStoreTest : public StoreTest { };

TEST_F(VersionStoreTest, UnchangedContentRecordsOnceAndDeletionClearsTheWay)
{
    QString const file = path(QStringLiteral("w/a.txt"));
    auto first = commit(file, "hello");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sha256, sha256OfBytes("hello"));
    EXPECT_EQ(first->blobSha, first->sha256);
    EXPECT_EQ(first->sizeBytes, 5);
    EXPECT_FALSE(first->parentId.has_value());
    EXPECT_EQ(first->previewKind, QStringLiteral("text"));
    EXPECT_EQ(first->previewText, QStringLiteral("hello"));
    EXPECT_EQ(readFile(first->filePath), QByteArray("hello"));
    EXPECT_FALSE(commit(file, "hello"));

    auto gone = commit(file, {}, deletion());
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->parentId, first->id);
    EXPECT_TRUE(wait(store().documentById(first->documentId))->missingAt.has_value());
    EXPECT_FALSE(commit(file, {}, deletion())) << "a deletion is recorded once";

    auto back = commit(file, "hello");
    ASSERT_TRUE(back) << "the same bytes after a deletion are a new version";
    EXPECT_EQ(back->parentId, gone->id);
    EXPECT_FALSE(wait(store().documentById(first->documentId))->missingAt.has_value());
    EXPECT_EQ(blob(first->sha256)->refCount, 2);
}

TEST_F(VersionStoreTest, DeletionWithoutHistoryAndExcludedFiles)
{
    auto gone = commit(path(QStringLiteral("clip.mov")), {}, deletion());
    ASSERT_TRUE(gone) << "deletions are recorded even for video files";
    EXPECT_FALSE(gone->parentId.has_value());
    EXPECT_EQ(gone->sizeBytes, 0);
    EXPECT_EQ(gone->summary, QStringLiteral("File deleted"));
    EXPECT_EQ(gone->changeKind, QStringLiteral("deleted"));
    EXPECT_TRUE(gone->sha256.isEmpty());
    EXPECT_TRUE(gone->filePath.isEmpty());

    EXPECT_FALSE(commit(path(QStringLiteral("clip.mov")), "frames"));
    auto document = wait(store().ensureDocument(std::nullopt, QStringLiteral("x.txt"), std::nullopt));
    EXPECT_FALSE(wait(store().commitVersion("x", document.id, QStringLiteral("  "), {}, {})))
        << "a blank name records nothing";
}

TEST_F(VersionStoreTest, LabelRule)
{
    struct Case {
        VersionAuthor author;
        char const* label;
        char const* tool;
        char const* expected;
    };
    Case const cases[] = {
        { VersionAuthor::agent, "", "write", "write \u00B7 agent" },
        { VersionAuthor::agent, "  ", "  ", "agent edit" },
        { VersionAuthor::user, "  Saved  ", "write", "Saved" },
        { VersionAuthor::system, "", " bash ", "bash \u00B7 system" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(versionLabel(c.author, QString::fromUtf8(c.label), QString::fromUtf8(c.tool)),
            QString::fromUtf8(c.expected))
            << c.expected;

    auto version = commit(path(QStringLiteral("l.txt")), "x", {}, QStringLiteral("   "), QStringLiteral("write"));
    EXPECT_EQ(version->summary, QStringLiteral("write \u00B7 agent"));
}

TEST_F(VersionStoreTest, EnsureDocumentOwnersAndPaths)
{
    QString const file = path(QStringLiteral("shared.txt"));
    auto ownerless = wait(store().ensureDocument(file, file, std::nullopt));
    EXPECT_EQ(ownerless.id, documentIdFor(file));
    EXPECT_EQ(ownerless.name, QStringLiteral("shared.txt"));
    EXPECT_EQ(ownerless.ext, QStringLiteral("txt"));
    EXPECT_EQ(ownerless.mime, QStringLiteral("text/plain"));

    auto claimed = wait(store().ensureDocument(file, file, QStringLiteral("u1")));
    EXPECT_EQ(claimed.id, ownerless.id) << "the first owner takes over an ownerless document";
    EXPECT_EQ(claimed.userId, QStringLiteral("u1"));

    auto other = wait(store().ensureDocument(file, file, QStringLiteral("u2")));
    EXPECT_EQ(other.id, documentIdFor(file, QStringLiteral("user:u2")));

    // Without a path the name is the lookup key and the current path.
    auto byName = wait(store().ensureDocument(std::nullopt, QStringLiteral(" notes/a.md "), std::nullopt));
    EXPECT_EQ(byName.currentPath, QStringLiteral("notes/a.md"));
    EXPECT_EQ(byName.name, QStringLiteral("a.md"));
    EXPECT_EQ(wait(store().ensureDocument(std::nullopt, QStringLiteral("notes/a.md"), std::nullopt)).id, byName.id);
}

TEST_F(VersionStoreTest, EnsureDocumentDoesNotStealTheHistoryOfAnotherExistingFile)
{
    // The id rule keeps the low byte of each UTF-16 unit: U+0161 and 'a' (0x61) collide.
    QString const first = path(QStringLiteral("\u0161.txt"));
    QString const second = path(QStringLiteral("a.txt"));
    ASSERT_EQ(documentIdFor(first), documentIdFor(second));
    writeFile(first, "one");
    writeFile(second, "two");
    auto a = wait(store().ensureDocument(first, first, std::nullopt));
    auto b = wait(store().ensureDocument(second, second, std::nullopt));
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(wait(store().documentById(a.id))->currentPath, first);
    EXPECT_EQ(b.currentPath, second);
    EXPECT_EQ(wait(store().ensureDocument(second, second, std::nullopt)).id, b.id);

    // A document whose file is gone is re-pointed as before.
    QString const moved = path(QStringLiteral("moved/x.txt"));
    auto original = wait(store().ensureDocument(moved, moved, std::nullopt));
    wait(store().moveTrackedPaths(moved, path(QStringLiteral("elsewhere/x.txt"))));
    auto again = wait(store().ensureDocument(moved, moved, std::nullopt));
    EXPECT_EQ(again.id, original.id);
    EXPECT_EQ(again.currentPath, moved);
}

// The document that a lookup re-points is deleted before the lookup reads it back: the
// lookup starts over and answers a document that exists, instead of one that does not.
TEST_F(VersionStoreTest, EnsureDocumentSurvivesTheDocumentVanishingMeanwhile)
{
    QString const first = path(QStringLiteral("gone/first.txt"));
    auto original = wait(store().ensureDocument(first, first, std::nullopt));
    wait(store().moveTrackedPaths(first, path(QStringLiteral("gone/second.txt"))));

    // The lookup takes the time just before it re-points the row; the deletion queued then
    // reaches the database between that update and the read-back.
    std::optional<QCoro::Task<tessarin::storage::DbResult<int>>> removal;
    db().setClock([&] {
        if (!removal)
            removal.emplace(db().remove<TrackedDocument>(QStringLiteral("id = ?"), { original.id }));
        return QDateTime::currentDateTime();
    });
    auto document = wait(store().ensureDocument(first, first, std::nullopt));
    ASSERT_TRUE(removal);
    EXPECT_EQ(wait(std::move(*removal)).value_or(0), 1);

    EXPECT_EQ(document.currentPath, first);
    auto stored = wait(store().documentById(document.id));
    ASSERT_TRUE(stored) << "the answered document exists";
    EXPECT_EQ(stored->currentPath, first);
    EXPECT_TRUE(commit(first, "recorded"));
}

TEST_F(VersionStoreTest, MoveTrackedPaths)
{
    auto atA = wait(store().ensureDocument(QStringLiteral("/a"), QStringLiteral("/a"), std::nullopt));
    auto inA = wait(store().ensureDocument(QStringLiteral("/a/x.txt"), QStringLiteral("/a/x.txt"), std::nullopt));
    auto nextToA = wait(store().ensureDocument(QStringLiteral("/ab/x.txt"), QStringLiteral("/ab/x.txt"), std::nullopt));

    wait(store().moveTrackedPaths(QStringLiteral("/a"), QStringLiteral("/a/")));
    EXPECT_EQ(wait(store().documentById(inA.id))->currentPath, QStringLiteral("/a/x.txt"));

    wait(store().moveTrackedPaths(QStringLiteral("/a"), QStringLiteral("/b")));
    EXPECT_EQ(wait(store().documentById(atA.id))->currentPath, QStringLiteral("/b"));
    auto moved = *wait(store().documentById(inA.id));
    EXPECT_EQ(moved.currentPath, QStringLiteral("/b/x.txt"));
    EXPECT_EQ(moved.name, QStringLiteral("x.txt"));
    EXPECT_EQ(wait(store().documentById(nextToA.id))->currentPath, QStringLiteral("/ab/x.txt"));

    wait(store().moveTrackedPaths(QStringLiteral("/b/x.txt"), QStringLiteral("/b/y.pdf")));
    moved = *wait(store().documentById(inA.id));
    EXPECT_EQ(moved.ext, QStringLiteral("pdf"));
    EXPECT_EQ(moved.mime, QStringLiteral("application/pdf"));
}

TEST_F(VersionStoreTest, MarkDeletedUnderRecordsEachDocumentOnce)
{
    commit(path(QStringLiteral("d/one.txt")), "1");
    commit(path(QStringLiteral("d/sub/two.txt")), "2");
    auto outside = commit(path(QStringLiteral("dx/three.txt")), "3");
    wait(store().markDeletedUnder(path(QStringLiteral("d/")), {}));
    wait(store().markDeletedUnder(path(QStringLiteral("d")), {}));
    int deletions = 0;
    for (auto const& v : allVersions()) {
        if (v.changeKind == QLatin1String("deleted")) {
            ++deletions;
            EXPECT_EQ(v.author, QStringLiteral("user"));
            EXPECT_EQ(v.toolName, QStringLiteral("delete"));
            EXPECT_NE(v.documentId, outside->documentId);
        }
    }
    EXPECT_EQ(deletions, 2);
}

TEST_F(VersionStoreTest, SummariesAndPins)
{
    auto v = *commit(path(QStringLiteral("s.txt")), "x", {}, QStringLiteral("First"));
    EXPECT_FALSE(wait(store().renameSummaryIfCurrent(v.id, QStringLiteral("Other"), QStringLiteral("New"))));
    EXPECT_FALSE(wait(store().renameSummaryIfCurrent(v.id, QStringLiteral("First"), QStringLiteral("  "))));
    EXPECT_EQ(wait(store().versionById(v.id))->summary, QStringLiteral("First"));
    EXPECT_TRUE(wait(store().renameSummaryIfCurrent(v.id, QStringLiteral("First"), QStringLiteral(" New "))));
    EXPECT_EQ(wait(store().versionById(v.id))->summary, QStringLiteral("New"));
    wait(store().renameSummary(v.id, QStringLiteral("   ")));
    EXPECT_EQ(wait(store().versionById(v.id))->summary, QStringLiteral("New"));
    wait(store().setPinned(v.id, true));
    auto pinned = *wait(store().versionById(v.id));
    EXPECT_TRUE(pinned.pinned);
    EXPECT_EQ(pinned.createdAt, v.createdAt);
}

TEST_F(VersionStoreTest, RestoreAsNewHead)
{
    QString const file = path(QStringLiteral("r.md"));
    auto old = *commit(file, "# old", {}, QStringLiteral("Draft"));
    auto head = *commit(file, "# new");
    EXPECT_FALSE(wait(store().restoreAsNewHead(head.id))) << "restoring the newest content records nothing";
    EXPECT_FALSE(wait(store().restoreAsNewHead(QStringLiteral("ver_missing"))));

    auto restored = wait(store().restoreAsNewHead(old.id, QStringLiteral("m1"), QStringLiteral("s1")));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->changeKind, QStringLiteral("restored"));
    EXPECT_EQ(restored->toolName, QStringLiteral("history_restore"));
    EXPECT_EQ(restored->summary, QStringLiteral("Restore Draft"));
    EXPECT_EQ(restored->sha256, old.sha256);
    EXPECT_EQ(restored->previewText, old.previewText);
    EXPECT_EQ(restored->parentId, head.id);
    EXPECT_EQ(restored->messageId, QStringLiteral("m1"));
    EXPECT_EQ(blob(old.sha256)->refCount, 2);
}

TEST_F(VersionStoreTest, BlobsAreSharedAndCounted)
{
    auto a = *commit(path(QStringLiteral("a.txt")), "same");
    auto b = *commit(path(QStringLiteral("b.txt")), "same");
    EXPECT_EQ(a.filePath, b.filePath);
    EXPECT_EQ(a.filePath, QDir(VersionFileStorage::blobDir()).filePath(sha256OfBytes("same")));
    EXPECT_EQ(blob(a.sha256)->refCount, 2);
    EXPECT_EQ(*VersionFileStorage::readBlob(a.sha256), QByteArray("same"));

    wait(store().deleteDocument(a.documentId));
    EXPECT_EQ(blob(a.sha256)->refCount, 1);
    EXPECT_TRUE(QFile::exists(b.filePath));
    wait(store().deleteDocument(b.documentId));
    EXPECT_FALSE(blob(a.sha256));
    EXPECT_FALSE(QFile::exists(b.filePath));
}

TEST_F(VersionStoreTest, UnwritableBlobStillRecordsTheVersion)
{
    // A file in the blob folder's place makes every blob write fail.
    QDir(path(QStringLiteral("support"))).removeRecursively();
    writeFile(path(QStringLiteral("support/tessarin-blobs")), "not a folder");
    auto v = commit(path(QStringLiteral("nb.txt")), "content");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->blobSha.isEmpty());
    EXPECT_TRUE(v->filePath.isEmpty());
    EXPECT_EQ(v->sha256, sha256OfBytes("content"));
    EXPECT_TRUE(allBlobs().empty());
}

TEST_F(VersionStoreTest, KnownDigestIsTakenAsGiven)
{
    CommitOptions options;
    options.knownSha256 = QString(64, QLatin1Char('a'));
    auto v = commit(path(QStringLiteral("k.txt")), "anything", options);
    EXPECT_EQ(v->sha256, QString(64, QLatin1Char('a')));
    // A malformed digest never names a file outside the blob folder.
    options.knownSha256 = QStringLiteral("../../escape");
    auto w = commit(path(QStringLiteral("k2.txt")), "anything", options);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->blobSha.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("escape"))));
}

TEST_F(VersionStoreTest, ContentOverTheDocumentLimitIsPrunedAtOnce)
{
    QByteArray const huge(maxDocumentBytes + 1024, 'x');
    QString const file = path(QStringLiteral("huge.txt"));
    commit(file, "small");
    EXPECT_FALSE(commit(file, huge));
    EXPECT_TRUE(allVersions().empty()) << "the older version goes too, as the size rule reaches it first";
    EXPECT_FALSE(blob(sha256OfBytes(huge)));
    EXPECT_FALSE(QFile::exists(VersionFileStorage::blobPath(sha256OfBytes(huge))));
}
