#include "storage_test_support.h"

using namespace tessarin::storage;
using namespace tessarin::storage::testing;

namespace {

QDateTime at(qint64 secs) { return QDateTime::fromSecsSinceEpoch(secs); }

void addDocument(AppDatabase& db, QString id, std::optional<QString> path = std::nullopt)
{
    TrackedDocumentsCompanion d;
    d.set(&TrackedDocument::id, id)
        .set(&TrackedDocument::name, QStringLiteral("n"))
        .set(&TrackedDocument::currentPath, path);
    ASSERT_TRUE(await(db.insert(d)).has_value());
}

void addVersion(AppDatabase& db, QString id, QString doc, QString author, std::optional<QString> tool,
    qint64 created = 100, qint64 size = 1)
{
    DocumentVersionsCompanion v;
    v.set(&DocumentVersion::id, id)
        .set(&DocumentVersion::documentId, doc)
        .set(&DocumentVersion::author, author)
        .set(&DocumentVersion::toolName, tool)
        .set(&DocumentVersion::createdAt, at(created))
        .set(&DocumentVersion::sizeBytes, size)
        .set(&DocumentVersion::sessionId, QStringLiteral("s"))
        .set(&DocumentVersion::messageId, QStringLiteral("m"));
    ASSERT_TRUE(await(db.insert(v)).has_value());
}

QStringList versionIds(std::vector<DocumentVersion> const& versions)
{
    QStringList out;
    for (auto const& v : versions)
        out << v.id;
    return out;
}

} // namespace

TEST(VersionQueries, BlobReferenceCounts)
{
    TempDatabase db;
    SnapshotBlobsCompanion blob;
    blob.set(&SnapshotBlob::sha256, QStringLiteral("s"))
        .set(&SnapshotBlob::refCount, 1)
        .set(&SnapshotBlob::sizeBytes, 10)
        .set(&SnapshotBlob::filePath, QStringLiteral("/b/s"));
    expectOk(await(db->insertBlob(blob)));
    SnapshotBlobsCompanion again;
    again.set(&SnapshotBlob::sha256, QStringLiteral("s"))
        .set(&SnapshotBlob::refCount, 9)
        .set(&SnapshotBlob::sizeBytes, 99);
    expectOk(await(db->insertBlob(again)));
    expectOk(await(db->incrementBlobRef(QStringLiteral("s"))));
    expectOk(await(db->incrementBlobRef(QStringLiteral("s"))));
    EXPECT_EQ(valueOf(await(db->decrementBlobRef(QStringLiteral("s")))), 2);
    EXPECT_EQ(valueOf(await(db->decrementBlobRef(QStringLiteral("missing")))), 0);
    auto row = valueOf(await(db->blobBySha(QStringLiteral("s"))));
    EXPECT_EQ(row->sizeBytes, 10);
    EXPECT_EQ(row->filePath, QStringLiteral("/b/s"));

    SnapshotBlobsCompanion dead;
    dead.set(&SnapshotBlob::sha256, QStringLiteral("dead")).set(&SnapshotBlob::sizeBytes, 1000);
    expectOk(await(db->insertBlob(dead)));
    EXPECT_EQ(valueOf(await(db->totalBlobBytes())), 10);
    expectOk(await(db->setBlobRefCount(QStringLiteral("dead"), 1)));
    EXPECT_EQ(valueOf(await(db->totalBlobBytes())), 1010);
    expectOk(await(db->deleteBlobRow(QStringLiteral("dead"))));
    EXPECT_EQ(valueOf(await(db->allBlobs())).size(), 1u);
}

TEST(VersionQueries, OrderingTiesFollowInsertion)
{
    TempDatabase db;
    addDocument(*db, QStringLiteral("d"));
    addVersion(*db, QStringLiteral("first"), QStringLiteral("d"), QStringLiteral("agent"), std::nullopt, 100, 5);
    addVersion(*db, QStringLiteral("second"), QStringLiteral("d"), QStringLiteral("agent"), std::nullopt, 100, 7);
    addVersion(*db, QStringLiteral("older"), QStringLiteral("d"), QStringLiteral("agent"), std::nullopt, 50, 0);
    EXPECT_EQ(versionIds(valueOf(await(db->documentVersionsFor(QStringLiteral("d"))))),
        (QStringList { "second", "first", "older" }));
    EXPECT_EQ(versionIds(valueOf(await(db->documentVersionsForMessage(QStringLiteral("s"), QStringLiteral("m"))))),
        (QStringList { "older", "first", "second" }));
    EXPECT_EQ(versionIds(valueOf(await(db->allDocumentVersions()))), (QStringList { "second", "first", "older" }));
    EXPECT_EQ(valueOf(await(db->totalVersionBytes())), 12);
}

TEST(VersionQueries, ScanOnlyAndNotableDocuments)
{
    TempDatabase db;
    struct Doc {
        char const* id;
        std::vector<std::pair<char const*, char const*>> versions; // author, tool (empty = NULL)
        bool scanOnly;
        bool notable;
    };
    std::vector<Doc> docs {
        { "bash-only", { { "system", "bash" }, { "system", "bash" } }, true, false },
        { "bash-and-agent", { { "system", "bash" }, { "agent", "write" } }, false, true },
        { "system-no-tool", { { "system", "" } }, false, true },
        { "no-versions", {}, false, false },
    };
    int n = 0;
    for (auto const& d : docs) {
        addDocument(*db, QString::fromLatin1(d.id));
        for (auto [author, tool] : d.versions)
            addVersion(*db, QStringLiteral("v%1").arg(n++), QString::fromLatin1(d.id), QString::fromLatin1(author),
                *tool ? std::optional<QString>(QString::fromLatin1(tool)) : std::nullopt);
    }
    auto scanOnly = valueOf(await(db->scanOnlyDocumentIds()));
    std::optional<QSet<QString>> notable;
    auto watch = db->watchNotableDocumentIds([&](DbResult<QSet<QString>> ids) { notable = valueOf(std::move(ids)); });
    ASSERT_TRUE(spinUntil([&] { return notable.has_value(); }));
    for (auto const& d : docs) {
        EXPECT_EQ(scanOnly.contains(QString::fromLatin1(d.id)), d.scanOnly) << d.id;
        EXPECT_EQ(notable->contains(QString::fromLatin1(d.id)), d.notable) << d.id;
    }
    EXPECT_EQ(valueOf(await(db->scanOnlyDocumentCount())), 1);
}

TEST(VersionQueries, TrackedDocumentsByPathAndMissingMarks)
{
    TempDatabase db;
    db->setClock([] { return at(4242); });
    addDocument(*db, QStringLiteral("d"), QStringLiteral("/a/b.txt"));
    TrackedDocumentsCompanion mine;
    mine.set(&TrackedDocument::id, QStringLiteral("d2"))
        .set(&TrackedDocument::name, QStringLiteral("n"))
        .set(&TrackedDocument::currentPath, QStringLiteral("/a/b.txt"))
        .set(&TrackedDocument::userId, QStringLiteral("u"));
    ASSERT_TRUE(await(db->insert(mine)).has_value());
    EXPECT_EQ(valueOf(await(db->trackedDocumentByCurrentPath(QStringLiteral("/a/b.txt"), std::nullopt)))->id,
        QStringLiteral("d"));
    EXPECT_EQ(valueOf(await(db->trackedDocumentByCurrentPath(QStringLiteral("/a/b.txt"), QStringLiteral("u"))))->id,
        QStringLiteral("d2"));
    EXPECT_FALSE(
        valueOf(await(db->trackedDocumentByCurrentPath(QStringLiteral("/a/B.txt"), std::nullopt))).has_value());

    auto before = valueOf(await(db->trackedDocumentById(QStringLiteral("d"))));
    expectOk(await(db->clearTrackedDocumentMissing(QStringLiteral("d"))));
    EXPECT_EQ(valueOf(await(db->trackedDocumentById(QStringLiteral("d")))), before);
    expectOk(await(db->markTrackedDocumentMissing(QStringLiteral("d"))));
    auto missing = valueOf(await(db->trackedDocumentById(QStringLiteral("d"))));
    EXPECT_EQ(missing->missingAt, at(4242));
    EXPECT_EQ(missing->updatedAt, at(4242));
    expectOk(await(db->clearTrackedDocumentMissing(QStringLiteral("d"))));
    auto cleared = valueOf(await(db->trackedDocumentById(QStringLiteral("d"))));
    EXPECT_FALSE(cleared->missingAt.has_value());
    EXPECT_EQ(cleared->updatedAt, at(4242));
}
