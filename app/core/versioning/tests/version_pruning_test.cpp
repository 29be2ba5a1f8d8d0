#include "versioning_test_support.h"

#include "app/core/versioning/hashing.h"

using namespace tessarin::versioning;
using namespace tessarin::versioning::testing;
using namespace tessarin::storage;

namespace {

struct Row {
    QString id;
    qint64 size = 1;
    qint64 createdSecs = 1000;
    bool pinned = false;
    QString tool = QStringLiteral("write");
    QString kind = QStringLiteral("modified");
    std::optional<QString> parent = std::nullopt;
    QString author = QStringLiteral("agent");
    std::optional<QString> session = std::nullopt;
    std::optional<QString> message = std::nullopt;
};

} // namespace

class VersionPruningTest : public StoreTest {
protected:
    QString addDocument(QString const& id)
    {
        TrackedDocumentsCompanion d;
        d.set(&TrackedDocument::id, id)
            .set(&TrackedDocument::name, id)
            .set(&TrackedDocument::currentPath, std::optional<QString>(QStringLiteral("/p/") + id));
        EXPECT_TRUE(wait(db().insert(d)).has_value());
        return id;
    }
    void addRow(QString const& document, Row const& r)
    {
        DocumentVersionsCompanion v;
        v.set(&DocumentVersion::id, r.id)
            .set(&DocumentVersion::documentId, document)
            .set(&DocumentVersion::sizeBytes, r.size)
            .set(&DocumentVersion::createdAt, QDateTime::fromSecsSinceEpoch(r.createdSecs))
            .set(&DocumentVersion::pinned, r.pinned)
            .set(&DocumentVersion::toolName, std::optional<QString>(r.tool))
            .set(&DocumentVersion::changeKind, r.kind)
            .set(&DocumentVersion::parentId, r.parent)
            .set(&DocumentVersion::author, r.author)
            .set(&DocumentVersion::sessionId, r.session)
            .set(&DocumentVersion::messageId, r.message);
        EXPECT_TRUE(wait(db().insert(v)).has_value());
    }
    QStringList idsOf(QString const& document)
    {
        QStringList out;
        for (auto const& v : wait(store().versionsFor(document)))
            out << v.id;
        return out;
    }
    static QString vid(int i) { return QStringLiteral("v%1").arg(i, 3, 10, QLatin1Char('0')); }
};

TEST_F(VersionPruningTest, CountRuleKeepsTheNewestUnprotected)
{
    QString const d = addDocument(QStringLiteral("d"));
    for (int i = 0; i < 56; ++i)
        addRow(d, { .id = vid(i), .createdSecs = 1000 + i });
    wait(store().prune(d));
    auto ids = idsOf(d);
    ASSERT_EQ(ids.size(), 50);
    EXPECT_EQ(ids.front(), vid(55));
    EXPECT_EQ(ids.back(), vid(6));

    QString const e = addDocument(QStringLiteral("e"));
    for (int i = 0; i < 3; ++i)
        addRow(e, { .id = QStringLiteral("p%1").arg(i), .createdSecs = 10 + i, .pinned = true });
    for (int i = 0; i < 60; ++i)
        addRow(e, { .id = vid(100 + i), .createdSecs = 1000 + i });
    wait(store().prune(e));
    ids = idsOf(e);
    EXPECT_EQ(ids.size(), 50);
    EXPECT_TRUE(ids.contains(QStringLiteral("p0")) && ids.contains(QStringLiteral("p2")));
    EXPECT_TRUE(ids.contains(vid(113)));
    EXPECT_FALSE(ids.contains(vid(112)));
}

TEST_F(VersionPruningTest, FiftyProtectedVersionsLeaveNoRoomForTheNewCommit)
{
    QString const file = path(QStringLiteral("p.txt"));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(commit(file, QByteArray::number(i), {}, {}, QStringLiteral("restore")));
    EXPECT_FALSE(commit(file, "plain edit"));
    auto versions = allVersions();
    EXPECT_EQ(versions.size(), 50u);
    EXPECT_FALSE(blob(sha256OfBytes("plain edit"))) << "the pruned commit released its blob";
}

TEST_F(VersionPruningTest, SizeRule)
{
    constexpr qint64 MiB = 1024 * 1024;
    QString const d = addDocument(QStringLiteral("d"));
    addRow(d, { .id = QStringLiteral("older"), .size = 150 * MiB, .createdSecs = 1 });
    addRow(d, { .id = QStringLiteral("newer"), .size = 100 * MiB, .createdSecs = 2 });
    wait(store().prune(d));
    EXPECT_EQ(idsOf(d), QStringList { QStringLiteral("newer") });

    QString const e = addDocument(QStringLiteral("e"));
    addRow(e, { .id = QStringLiteral("only"), .size = 300 * MiB });
    addRow(e, { .id = QStringLiteral("pin"), .size = 300 * MiB, .createdSecs = 0, .pinned = true });
    wait(store().prune(e));
    EXPECT_EQ(idsOf(e), QStringList { QStringLiteral("pin") });

    // The count rule's choices keep counting towards the size until the size rule is done.
    QString const f = addDocument(QStringLiteral("f"));
    for (int i = 0; i < 52; ++i)
        addRow(f, { .id = vid(i), .size = i < 2 ? 100 * MiB : (i == 2 ? 1 : 0), .createdSecs = 100 + i });
    wait(store().prune(f));
    auto ids = idsOf(f);
    EXPECT_FALSE(ids.contains(vid(0)) || ids.contains(vid(1)) || ids.contains(vid(2)));
    EXPECT_EQ(ids.size(), 49);
}

TEST_F(VersionPruningTest, GlobalPruningRemovesOldVersionsThenWholeDocuments)
{
    constexpr qint64 GiB = 1024ll * 1024 * 1024;
    QString const a = addDocument(QStringLiteral("a"));
    QString const b = addDocument(QStringLiteral("b"));
    QString const c = addDocument(QStringLiteral("c"));
    addRow(a, { .id = QStringLiteral("a-old"), .size = GiB / 2, .createdSecs = 10 });
    addRow(a, { .id = QStringLiteral("a-head"), .size = GiB / 2, .createdSecs = 40 });
    addRow(b, { .id = QStringLiteral("b-head"), .size = GiB, .createdSecs = 20 });
    addRow(c, { .id = QStringLiteral("c-pin"), .size = GiB / 2, .createdSecs = 5, .pinned = true });
    addRow(c, { .id = QStringLiteral("c-head"), .size = GiB / 2, .createdSecs = 30 });
    // 3 GiB: removing a-old leaves 2.5 GiB; then document b (least recently changed without
    // a protected version) goes whole; c, older but protected, stays.
    wait(store().pruneGlobal());
    EXPECT_EQ(idsOf(a), QStringList { QStringLiteral("a-head") });
    EXPECT_TRUE(idsOf(b).isEmpty());
    EXPECT_FALSE(wait(store().documentById(b)));
    EXPECT_EQ(idsOf(c).size(), 2);
}

TEST_F(VersionPruningTest, GlobalCheckRunsEverySixteenCommits)
{
    for (int i = 0; i < 15; ++i)
        commit(path(QStringLiteral("g.txt")), QByteArray::number(i));
    EXPECT_EQ(store().commitsSinceGlobalCheck(), 15);
    EXPECT_EQ(store().bytesSinceGlobalCheck(), 20);
    commit(path(QStringLiteral("g.txt")), "last");
    EXPECT_EQ(store().commitsSinceGlobalCheck(), 0);
    EXPECT_EQ(store().bytesSinceGlobalCheck(), 0);
}

TEST_F(VersionPruningTest, CompactionOfOneMessage)
{
    QString const d = addDocument(QStringLiteral("d"));
    auto row = [&](QString id, qint64 at, std::optional<QString> parent, bool pinned = false,
                   QString author = QStringLiteral("agent")) {
        addRow(d,
            { .id = id,
                .size = 10,
                .createdSecs = at,
                .pinned = pinned,
                .parent = parent,
                .author = author,
                .session = QStringLiteral("s"),
                .message = QStringLiteral("m") });
    };
    row(QStringLiteral("before"), 1, std::nullopt, false, QStringLiteral("system"));
    row(QStringLiteral("e1"), 2, QStringLiteral("before"));
    row(QStringLiteral("e2"), 3, QStringLiteral("e1"), true);
    row(QStringLiteral("e3"), 4, QStringLiteral("e2"));
    row(QStringLiteral("final"), 5, QStringLiteral("e3"));
    // A second file of the message with only two versions is left alone.
    QString const other = addDocument(QStringLiteral("other"));
    addRow(other,
        { .id = QStringLiteral("o1"),
            .createdSecs = 1,
            .session = QStringLiteral("s"),
            .message = QStringLiteral("m") });
    addRow(other,
        { .id = QStringLiteral("o2"),
            .createdSecs = 2,
            .session = QStringLiteral("s"),
            .message = QStringLiteral("m") });

    auto estimate = wait(store().compactionEstimate());
    auto result = wait(store().coalesceMessage(QStringLiteral("m"), QStringLiteral("s")));
    EXPECT_EQ(result, (VersionCompactionResult { 2, 20, 1 }));
    EXPECT_EQ(estimate, result);
    EXPECT_EQ(idsOf(d), (QStringList { QStringLiteral("final"), QStringLiteral("e2"), QStringLiteral("before") }));
    EXPECT_EQ(wait(store().versionById(QStringLiteral("final")))->parentId, QStringLiteral("e2"));
    EXPECT_EQ(wait(store().versionById(QStringLiteral("e2")))->parentId, QStringLiteral("before"));
    EXPECT_EQ(idsOf(other).size(), 2);
    EXPECT_EQ(wait(store().coalesceAllAgentMessages()), VersionCompactionResult {});
}

TEST_F(VersionPruningTest, CompactionReleasesContent)
{
    QString const file = path(QStringLiteral("c.txt"));
    CommitOptions options;
    options.messageId = QStringLiteral("m");
    options.sessionId = QStringLiteral("s");
    for (auto const* content : { "base", "edit 1", "edit 2", "final" })
        commit(file, content, options);
    auto result = wait(store().coalesceAllAgentMessages());
    EXPECT_EQ(result.dropped, 2);
    EXPECT_EQ(result.bytes, 12);
    EXPECT_FALSE(blob(sha256OfBytes("edit 1")));
    EXPECT_FALSE(QFile::exists(VersionFileStorage::blobPath(sha256OfBytes("edit 2"))));
    EXPECT_TRUE(blob(sha256OfBytes("final")));
}

TEST_F(VersionPruningTest, ClearingScanOnlyDocumentsAndAllHistory)
{
    CommitOptions scan;
    scan.author = VersionAuthor::system;
    auto scanned = commit(path(QStringLiteral("scan.txt")), "scan", scan, {}, QStringLiteral("bash"));
    auto kept = commit(path(QStringLiteral("kept.txt")), "kept", scan, {}, QStringLiteral("bash"));
    commit(path(QStringLiteral("kept.txt")), "edited");
    EXPECT_EQ(wait(store().notableDocumentIds()), QSet<QString> { kept->documentId });
    EXPECT_EQ(wait(store().clearScanOnlyDocuments()), 1);
    EXPECT_FALSE(wait(store().documentById(scanned->documentId)));
    EXPECT_FALSE(blob(scanned->sha256));

    writeFile(VersionFileStorage::blobPath(QString(64, QLatin1Char('f'))) + QStringLiteral(".tmp"), "partial");
    wait(store().clearAllHistory());
    EXPECT_TRUE(allVersions().empty());
    EXPECT_TRUE(allBlobs().empty());
    EXPECT_FALSE(QFile::exists(kept->filePath));
    EXPECT_TRUE(QFile::exists(VersionFileStorage::blobPath(QString(64, QLatin1Char('f'))) + QStringLiteral(".tmp")));
}
