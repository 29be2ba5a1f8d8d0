#include "versioning_test_support.h"

#include "app/core/versioning/hashing.h"

#include <QHash>

using namespace tessarin::versioning;
using namespace tessarin::versioning::testing;
using namespace tessarin::storage;

class VersionMaintenanceTest : public StoreTest {
protected:
    QString addDocument(
        QString const& id, QString const& currentPath, UserId user, qint64 updated, bool missing = false)
    {
        TrackedDocumentsCompanion d;
        d.set(&TrackedDocument::id, id)
            .set(&TrackedDocument::name, id)
            .set(&TrackedDocument::currentPath, std::optional<QString>(currentPath))
            .set(&TrackedDocument::userId, user)
            .set(&TrackedDocument::updatedAt, QDateTime::fromSecsSinceEpoch(updated));
        if (missing)
            d.set(&TrackedDocument::missingAt, std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(updated)));
        EXPECT_TRUE(wait(db().insert(d)).has_value());
        return id;
    }
    void addVersion(QString const& id, QString const& document)
    {
        DocumentVersionsCompanion v;
        v.set(&DocumentVersion::id, id).set(&DocumentVersion::documentId, document);
        EXPECT_TRUE(wait(db().insert(v)).has_value());
    }
    static void age(QString const& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }

    // Every version's blob exists with its digest, every count equals its references, and
    // no blob file is left without a row.
    void expectConsistent()
    {
        QHash<QString, qint64> references;
        for (auto const& v : allVersions()) {
            if (v.blobSha.isEmpty())
                continue;
            references[v.blobSha] += 1;
            auto bytes = VersionFileStorage::readBlob(v.blobSha);
            ASSERT_TRUE(bytes) << "missing blob of " << v.id.toStdString();
            EXPECT_EQ(sha256OfBytes(*bytes), v.blobSha);
            EXPECT_EQ(sha256OfBytes(*bytes), v.sha256);
        }
        auto blobs = allBlobs();
        QSet<QString> rows;
        for (auto const& b : blobs) {
            rows.insert(b.sha256);
            EXPECT_EQ(b.refCount, references.value(b.sha256)) << b.sha256.toStdString();
        }
        EXPECT_EQ(rows.size(), references.size());
        EXPECT_EQ(VersionFileStorage::knownBlobShas(), rows);
    }
};

TEST_F(VersionMaintenanceTest, CollectOrphans)
{
    EXPECT_EQ(wait(store().collectOrphans()), 0) << "an empty store has nothing to collect";

    auto a = *commit(path(QStringLiteral("a.txt")), "shared");
    commit(path(QStringLiteral("b.txt")), "shared");
    ASSERT_TRUE(wait(db().setBlobRefCount(a.sha256, 3)).has_value());

    // A blob row that no version names, with its file.
    QString const lonely = sha256OfBytes("lonely");
    ASSERT_TRUE(VersionFileStorage::writeBlob(lonely, "lonely"));
    SnapshotBlobsCompanion row;
    row.set(&SnapshotBlob::sha256, lonely).set(&SnapshotBlob::refCount, 1).set(&SnapshotBlob::sizeBytes, 6);
    ASSERT_TRUE(wait(db().insert(row)).has_value());
    // A blob file without a row, an interrupted write, an old per-version file nobody names
    // and one that a version still names.
    QString const stray = sha256OfBytes("stray");
    ASSERT_TRUE(VersionFileStorage::writeBlob(stray, "stray"));
    age(VersionFileStorage::blobPath(stray));
    writeFile(VersionFileStorage::blobPath(stray) + QStringLiteral(".tmp"), "half");
    QString const oldFile = QDir(VersionFileStorage::baseDir()).filePath(QStringLiteral("doc_1/ver_1"));
    writeFile(oldFile, "old");
    age(oldFile);
    QString const namedFile = QDir(VersionFileStorage::baseDir()).filePath(QStringLiteral("doc_2/ver_2"));
    writeFile(namedFile, "named");
    age(namedFile);
    DocumentVersionsCompanion legacy;
    legacy.set(&DocumentVersion::id, QStringLiteral("ver_2"))
        .set(&DocumentVersion::documentId, a.documentId)
        .set(&DocumentVersion::filePath, namedFile);
    ASSERT_TRUE(wait(db().insert(legacy)).has_value());
    // A blob file written after the collection started belongs to a commit in flight.
    QString const fresh = sha256OfBytes("fresh");
    ASSERT_TRUE(VersionFileStorage::writeBlob(fresh, "fresh"));

    EXPECT_EQ(wait(store().collectOrphans()), 3);
    EXPECT_EQ(blob(a.sha256)->refCount, 2);
    EXPECT_FALSE(blob(lonely));
    EXPECT_FALSE(QFile::exists(VersionFileStorage::blobPath(lonely)));
    EXPECT_FALSE(QFile::exists(VersionFileStorage::blobPath(stray)));
    EXPECT_TRUE(QFile::exists(VersionFileStorage::blobPath(stray) + QStringLiteral(".tmp")));
    EXPECT_FALSE(QFile::exists(oldFile));
    EXPECT_TRUE(QFile::exists(namedFile));
    EXPECT_TRUE(QFile::exists(VersionFileStorage::blobPath(fresh)));
}

TEST_F(VersionMaintenanceTest, MergeDuplicateDocuments)
{
    addDocument(QStringLiteral("older"), QStringLiteral("/a/b.txt"), std::nullopt, 100);
    addDocument(QStringLiteral("newer"), QStringLiteral("/a/./b.txt"), std::nullopt, 200);
    addVersion(QStringLiteral("v-older"), QStringLiteral("older"));
    addDocument(QStringLiteral("u1"), QStringLiteral("/c.txt"), QStringLiteral("u1"), 10);
    addDocument(QStringLiteral("u2"), QStringLiteral("/c.txt"), QStringLiteral("u2"), 20);
    addDocument(QStringLiteral("owned"), QStringLiteral("/d.txt"), QStringLiteral("u1"), 10, true);
    addDocument(QStringLiteral("ownerless"), QStringLiteral("/d.txt/"), std::nullopt, 50, true);
    addDocument(QStringLiteral("blank"), QStringLiteral("  "), std::nullopt, 1);
    addDocument(QStringLiteral("blank2"), QStringLiteral(""), std::nullopt, 1);

    EXPECT_EQ(wait(store().mergeDuplicateDocuments()), 2);
    EXPECT_FALSE(wait(store().documentById(QStringLiteral("older"))));
    auto survivor = *wait(store().documentById(QStringLiteral("newer")));
    EXPECT_EQ(survivor.currentPath, QStringLiteral("/a/b.txt"));
    EXPECT_EQ(survivor.name, QStringLiteral("b.txt"));
    EXPECT_EQ(survivor.mime, QStringLiteral("text/plain"));
    EXPECT_EQ(wait(store().versionById(QStringLiteral("v-older")))->documentId, QStringLiteral("newer"));
    EXPECT_TRUE(wait(store().documentById(QStringLiteral("u1"))));
    EXPECT_TRUE(wait(store().documentById(QStringLiteral("u2"))));
    auto owned = *wait(store().documentById(QStringLiteral("owned")));
    EXPECT_FALSE(wait(store().documentById(QStringLiteral("ownerless"))));
    EXPECT_EQ(owned.updatedAt, QDateTime::fromSecsSinceEpoch(50));
    EXPECT_TRUE(owned.missingAt.has_value()) << "every document of the group was missing";
    EXPECT_TRUE(wait(store().documentById(QStringLiteral("blank"))));
}

TEST_F(VersionMaintenanceTest, StartupRepairsCrashResidue)
{
    auto kept = *commit(path(QStringLiteral("k.txt")), "kept");
    ASSERT_TRUE(wait(db().setBlobRefCount(kept.sha256, 7)).has_value());
    QString const orphan = sha256OfBytes("orphan");
    ASSERT_TRUE(VersionFileStorage::writeBlob(orphan, "orphan"));
    age(VersionFileStorage::blobPath(orphan));
    QString const partial = VersionFileStorage::blobPath(sha256OfBytes("partial")) + QStringLiteral(".tmp");
    writeFile(partial, "par");
    addDocument(QStringLiteral("dup"), path(QStringLiteral("k.txt")), std::nullopt, 1);

    // A commit started while the maintenance runs waits for it.
    auto maintenance = runStartupMaintenance(db());
    auto document
        = wait(store().ensureDocument(path(QStringLiteral("n.txt")), path(QStringLiteral("n.txt")), std::nullopt));
    auto committed = wait(store().commitVersion("new", document.id, QStringLiteral("n.txt"), {}, {}));
    wait(std::move(maintenance));
    ASSERT_TRUE(committed);

    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_FALSE(QFile::exists(VersionFileStorage::blobPath(orphan)));
    EXPECT_EQ(blob(kept.sha256)->refCount, 1);
    EXPECT_EQ(blob(committed->sha256)->refCount, 1);
    EXPECT_FALSE(wait(store().documentById(QStringLiteral("dup"))) && wait(store().documentById(kept.documentId)));
    expectConsistent();
}

// Commits, pruning, compaction and document deletions of the same few contents, all in
// flight at once.
TEST_F(VersionMaintenanceTest, InterleavedCommitsAndPruningKeepCountsExact)
{
    QByteArray const contents[] = { "alpha", "beta", "gamma" };
    constexpr int documents = 6;
    constexpr int rounds = 70;
    std::vector<QString> ids;
    for (int d = 0; d < documents; ++d)
        ids.push_back(wait(store().ensureDocument(path(QStringLiteral("s%1.txt").arg(d)),
                               path(QStringLiteral("s%1.txt").arg(d)), std::nullopt))
                          .id);

    std::vector<QCoro::Task<void>> inFlight;
    auto guarded = [](QCoro::Task<void> task) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (VersionStoreError const&) {
            // A commit into a document deleted meanwhile fails on its foreign key; the
            // counts must stay exact all the same.
        }
    };
    auto commitOne = [this](QString id, QByteArray bytes, QString message) -> QCoro::Task<void> {
        CommitOptions options;
        options.messageId = message;
        options.sessionId = QStringLiteral("s");
        co_await store().commitVersion(bytes, id, QStringLiteral("s.txt"), {}, QStringLiteral("write"), options);
    };
    for (int r = 0; r < rounds; ++r) {
        for (int d = 0; d < documents; ++d)
            inFlight.push_back(guarded(commitOne(ids[d], contents[(r + d) % 3], QStringLiteral("m%1").arg(r / 5))));
        if (r % 9 == 4) {
            auto deleting = [this](QString id) -> QCoro::Task<void> { co_await store().deleteDocument(id); };
            inFlight.push_back(guarded(deleting(ids[r % documents])));
        }
        if (r % 5 == 4) {
            auto compacting
                = [this](QString m) -> QCoro::Task<void> { co_await store().coalesceMessage(m, QStringLiteral("s")); };
            inFlight.push_back(guarded(compacting(QStringLiteral("m%1").arg(r / 5))));
        }
    }
    auto all = [](std::vector<QCoro::Task<void>> tasks) -> QCoro::Task<void> {
        for (auto& task : tasks)
            co_await std::move(task);
    };
    wait(all(std::move(inFlight)));
    ASSERT_FALSE(allVersions().empty());
    expectConsistent();
}

// Clearing all history while commits of the same contents are in flight: a commit that lands
// after the rows went must still find its content on disk.
TEST_F(VersionMaintenanceTest, ClearingAllHistoryAmidCommitsKeepsTheirContent)
{
    QByteArray const contents[] = { "alpha", "beta", "gamma" };
    std::vector<QCoro::Task<void>> inFlight;
    auto guarded = [](QCoro::Task<void> task) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (VersionStoreError const&) {
            // A commit into a document cleared meanwhile fails on its foreign key.
        }
    };
    auto commitOne = [this](QString file, QByteArray bytes) -> QCoro::Task<void> {
        auto document = co_await store().ensureDocument(file, file, std::nullopt);
        co_await store().commitVersion(bytes, document.id, file, {}, QStringLiteral("write"));
    };
    auto clearing = [this]() -> QCoro::Task<void> { co_await store().clearAllHistory(); };
    for (int r = 0; r < 60; ++r) {
        for (int d = 0; d < 4; ++d)
            inFlight.push_back(guarded(commitOne(path(QStringLiteral("c%1.txt").arg(d)), contents[(r + d) % 3])));
        if (r % 3 == 1)
            inFlight.push_back(guarded(clearing()));
    }
    auto all = [](std::vector<QCoro::Task<void>> tasks) -> QCoro::Task<void> {
        for (auto& task : tasks)
            co_await std::move(task);
    };
    wait(all(std::move(inFlight)));
    for (auto const& v : allVersions()) {
        if (v.blobSha.isEmpty())
            continue;
        EXPECT_TRUE(VersionFileStorage::readBlob(v.blobSha)) << "missing blob of " << v.id.toStdString();
    }
    for (auto const& b : allBlobs())
        EXPECT_TRUE(QFile::exists(VersionFileStorage::blobPath(b.sha256))) << b.sha256.toStdString();
}
