#include "storage_test_support.h"

using namespace tessarin::storage;
using namespace tessarin::storage::testing;

namespace {
QDateTime at(qint64 secs) { return QDateTime::fromSecsSinceEpoch(secs); }
}

TEST(WorkspaceQueries, OpenedWorkspacesComeFirstNewestFirst)
{
    TempDatabase db;
    struct Row {
        char const* id;
        std::optional<qint64> opened;
        qint64 updated;
    };
    for (auto const& r : { Row { "never-old", std::nullopt, 900 }, Row { "last-week", 100, 10 },
             Row { "yesterday", 500, 5 }, Row { "never-new", std::nullopt, 950 } }) {
        auto w = WorkspacesCompanion::insert(QString::fromLatin1(r.id), QStringLiteral("local"), QStringLiteral("W"),
            QStringLiteral("/") + QString::fromLatin1(r.id));
        w.set(&Workspace::updatedAt, at(r.updated));
        if (r.opened)
            w.set(&Workspace::lastOpenedAt, at(*r.opened));
        expectOk(await(db->upsertWorkspaceRow(w)));
    }
    QStringList order;
    for (auto const& w : valueOf(await(db->allWorkspaces())))
        order << w.id;
    EXPECT_EQ(order, (QStringList { "yesterday", "last-week", "never-new", "never-old" }));
}

TEST(WorkspaceQueries, UpsertArchiveMoveAndDelete)
{
    TempDatabase db;
    db->setClock([] { return at(7000); });
    auto w = WorkspacesCompanion::insert(
        QStringLiteral("w"), QStringLiteral("u1"), QStringLiteral("Name"), QStringLiteral("/p"));
    w.set(&Workspace::description, QStringLiteral("d"));
    expectOk(await(db->upsertWorkspaceRow(w)));
    WorkspacesCompanion rename;
    rename.set(&Workspace::id, QStringLiteral("w"))
        .set(&Workspace::ownerKey, QStringLiteral("u1"))
        .set(&Workspace::name, QStringLiteral("New"))
        .set(&Workspace::path, QStringLiteral("/p"));
    expectOk(await(db->upsertWorkspaceRow(rename)));
    auto row = valueOf(await(db->workspaceById(QStringLiteral("w"))));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, QStringLiteral("New"));
    EXPECT_EQ(row->description, QStringLiteral("d"));

    // A second row for the same owner and folder is refused; another owner may have it.
    auto clash = await(db->insert(WorkspacesCompanion::insert(
        QStringLiteral("w2"), QStringLiteral("u1"), QStringLiteral("X"), QStringLiteral("/p"))));
    EXPECT_FALSE(clash.has_value());
    EXPECT_TRUE(await(db->insert(WorkspacesCompanion::insert(
                          QStringLiteral("w3"), QStringLiteral("u2"), QStringLiteral("X"), QStringLiteral("/p"))))
                    .has_value());
    EXPECT_EQ(
        valueOf(await(db->workspaceByPath(QStringLiteral("u2"), QStringLiteral("/p"))))->id, QStringLiteral("w3"));
    EXPECT_FALSE(valueOf(await(db->workspaceByPath(QStringLiteral("u1"), QStringLiteral("/p/")))).has_value());

    EXPECT_EQ(valueOf(await(db->archiveWorkspace(QStringLiteral("w"), at(6000)))), 1);
    EXPECT_EQ(valueOf(await(db->workspaceById(QStringLiteral("w"))))->archivedAt, at(6000));
    EXPECT_EQ(valueOf(await(db->archiveWorkspace(QStringLiteral("w"), std::nullopt))), 1);
    row = valueOf(await(db->workspaceById(QStringLiteral("w"))));
    EXPECT_FALSE(row->archivedAt.has_value());
    EXPECT_EQ(row->updatedAt, at(7000));
    EXPECT_EQ(valueOf(await(db->updateWorkspacePath(QStringLiteral("w"), QStringLiteral("/moved")))), 1);
    EXPECT_EQ(valueOf(await(db->updateWorkspacePath(QStringLiteral("missing"), QStringLiteral("/x")))), 0);

    expectOk(await(db->upsertWorkspaceTableIndex(WorkspaceTableIndexEntriesCompanion::insert(
        QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("T"), QStringLiteral("t.json")))));
    auto entry = WorkspaceTableIndexEntriesCompanion::insert(
        QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("T2"), QStringLiteral("t.json"));
    entry.set(&WorkspaceTableIndexEntry::rowCount, 4);
    expectOk(await(db->upsertWorkspaceTableIndex(entry)));
    auto entries = valueOf(await(db->workspaceTableIndexFor(QStringLiteral("w"))));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("T2"));
    EXPECT_EQ(entries[0].rowCount, 4);
    expectOk(await(db->deleteWorkspaceRow(QStringLiteral("w"))));
    EXPECT_TRUE(valueOf(await(db->workspaceTableIndexFor(QStringLiteral("w")))).empty());
}

TEST(WorkspaceQueries, ChatWorkingFolderPerUser)
{
    TempDatabase db;
    EXPECT_EQ(AppDatabase::workspaceKey(QStringLiteral("u1")), QStringLiteral("global::u1"));
    EXPECT_EQ(AppDatabase::workspaceKey(std::nullopt), QStringLiteral("global::local"));
    db->setClock([] { return at(100); });
    expectOk(await(db->upsertWorkspace(QStringLiteral("u1"), QStringLiteral("  /first  "))));
    db->setClock([] { return at(200); });
    expectOk(await(db->upsertWorkspace(QStringLiteral("u1"), QStringLiteral("/second"))));
    expectOk(await(db->upsertWorkspace(std::nullopt, QStringLiteral("/anon"))));
    auto mine = valueOf(await(db->workspaceFor(QStringLiteral("u1"))));
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->path, QStringLiteral("/second"));
    EXPECT_EQ(mine->updatedAt, at(200));
    EXPECT_EQ(mine->scopeId, QStringLiteral("global"));
    auto anon = valueOf(await(db->workspaceFor(std::nullopt)));
    EXPECT_FALSE(anon->userId.has_value());
    EXPECT_EQ(valueOf(await(db->select<AgentWorkspace>())).size(), 2u);
    expectOk(await(db->deleteWorkspace(QStringLiteral("u1"))));
    EXPECT_FALSE(valueOf(await(db->workspaceFor(QStringLiteral("u1")))).has_value());
    EXPECT_TRUE(valueOf(await(db->workspaceFor(std::nullopt))).has_value());
}

TEST(NoteQueries, BakesCountsAndNoteLists)
{
    TempDatabase db;
    EXPECT_TRUE(valueOf(await(db->bakedNoteIdsForFile(QString()))).isEmpty());
    expectOk(await(db->markNotesBaked(
        { QStringLiteral("a"), QString(), QStringLiteral("a"), QStringLiteral("b") }, QStringLiteral("h"))));
    auto first = valueOf(await(db->select<LocalNoteBake>()));
    ASSERT_EQ(first.size(), 2u);
    expectOk(await(db->markNotesBaked({ QStringLiteral("a") }, QStringLiteral("h"))));
    expectOk(await(db->markNotesBaked({ QStringLiteral("z") }, QString())));
    EXPECT_EQ(valueOf(await(db->select<LocalNoteBake>())), first);
    EXPECT_EQ(valueOf(await(db->bakedNoteIdsForFile(QStringLiteral("h")))), (QSet<QString> { "a", "b" }));
    // Rows with an empty hash exist but an empty hash still answers nothing.
    ASSERT_TRUE(await(db->insert(LocalNoteBakesCompanion::insert(QStringLiteral("q"), QString()))).has_value());
    EXPECT_TRUE(valueOf(await(db->bakedNoteIdsForFile(QString()))).isEmpty());

    for (auto [id, reg, updated] :
        { std::tuple { "n1", "r", 10 }, std::tuple { "n2", "r", 30 }, std::tuple { "n3", "other", 20 } }) {
        auto n = LocalRegulationNotesCompanion::insert(QString::fromLatin1(id), QString::fromLatin1(reg));
        n.set(&LocalRegulationNote::updatedAt, at(updated));
        ASSERT_TRUE(await(db->insert(n)).has_value());
    }
    auto notes = valueOf(await(db->regulationNotesFor(QStringLiteral("r"))));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].id, QStringLiteral("n2"));
    EXPECT_EQ(valueOf(await(db->regulationNotesCount())), 3);
    for (auto count :
        { &AppDatabase::topicNotesCount, &AppDatabase::countRegulationBookmarks, &AppDatabase::countDecisionmkBookmarks,
            &AppDatabase::countTopicBookmarks, &AppDatabase::countTopics, &AppDatabase::countEntityFollows })
        EXPECT_EQ(valueOf(await(((*db).*count)())), 0);
}
