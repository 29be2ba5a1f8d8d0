#include "app/core/storage/database/app_database.h"
#include "app/platform/errors/try.h"
#include "storage_test_support.h"

using namespace tessarin::storage;
using namespace tessarin::storage::testing;
using json = nlohmann::ordered_json;

namespace {

// The JSON form of a row with its two kinds of volatile values replaced: time stamps that
// SQLite filled with "now" must lie within the test's own window.
template <class R> json readBack(AppDatabase& db, QString const& key, QString const& keyColumn = QStringLiteral("id"))
{
    auto rows = valueOf(await(db.select<R>(QStringLiteral("WHERE ") + keyColumn + QStringLiteral(" = ?"), { key })));
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? json() : rows.front().toJson();
}

void expectNowStamp(json const& value, qint64 beforeSecs)
{
    ASSERT_TRUE(value.is_number_integer());
    qint64 ms = value.get<qint64>();
    EXPECT_EQ(ms % 1000, 0);
    EXPECT_GE(ms / 1000, beforeSecs);
    EXPECT_LE(ms / 1000, QDateTime::currentSecsSinceEpoch());
}

} // namespace

TEST(Rows, MinimalInsertsReadBackTheColumnDefaults)
{
    TempDatabase db;
    qint64 before = QDateTime::currentSecsSinceEpoch();

    ASSERT_TRUE(await(db->insert(LocalRegulationNotesCompanion::insert(QStringLiteral("n1"), QStringLiteral("r1"))))
                    .has_value());
    auto note = readBack<LocalRegulationNote>(*db, QStringLiteral("n1"));
    EXPECT_EQ(note.size(), 17u);
    EXPECT_EQ(note["note"], "");
    EXPECT_EQ(note["page"], 1);
    EXPECT_EQ(note["kind"], "note");
    EXPECT_TRUE(note["userId"].is_null());
    EXPECT_TRUE(note["linkIndex"].is_null());
    expectNowStamp(note["createdAt"], before);
    EXPECT_EQ(note["createdAt"], note["updatedAt"]);

    ChatSessionsCompanion chat;
    chat.set(&ChatSession::id, QStringLiteral("c1")).set(&ChatSession::scopeId, QStringLiteral("global"));
    ASSERT_TRUE(await(db->insert(chat)).has_value());
    auto session = readBack<ChatSession>(*db, QStringLiteral("c1"));
    EXPECT_EQ(session.size(), 24u);
    EXPECT_EQ(session["title"], "New chat");
    for (auto key : { "userId", "workspaceId", "model", "playbookId", "revertMessageId", "lastAnswerAt",
             "compactionCostUsd", "compactionTurnCount" })
        EXPECT_TRUE(session[key].is_null()) << key;
    expectNowStamp(session["updatedAt"], before);

    ChatMessagesCompanion message;
    message.set(&ChatMessage::id, QStringLiteral("m1"))
        .set(&ChatMessage::sessionId, QStringLiteral("c1"))
        .set(&ChatMessage::role, QStringLiteral("user"));
    ASSERT_TRUE(await(db->insert(message)).has_value());
    auto m = readBack<ChatMessage>(*db, QStringLiteral("m1"));
    EXPECT_EQ(m["body"], "");
    EXPECT_EQ(m["reasoning"], "");
    EXPECT_EQ(m["citationsJson"], "[]");
    EXPECT_EQ(m["toolJson"], "[]");
    EXPECT_EQ(m["mentionsJson"], "[]");
    EXPECT_EQ(m["status"], "done");
    EXPECT_EQ(m["compacted"], false);
    EXPECT_EQ(m["canContinue"], false);
    EXPECT_TRUE(m["usageJson"].is_null());

    AgentAttachmentsCompanion attachment;
    attachment.set(&AgentAttachment::id, QStringLiteral("a1"))
        .set(&AgentAttachment::sessionId, QStringLiteral("c1"))
        .set(&AgentAttachment::fileName, QStringLiteral("f.txt"));
    ASSERT_TRUE(await(db->insert(attachment)).has_value());
    auto a = readBack<AgentAttachment>(*db, QStringLiteral("a1"));
    EXPECT_EQ(a["sizeBytes"], 0);
    EXPECT_EQ(a["textContent"], "");
    EXPECT_EQ(a["truncated"], false);
    EXPECT_EQ(a["kind"], "file");
    EXPECT_EQ(a["itemCount"], 0);
    EXPECT_TRUE(a["messageId"].is_null());

    ASSERT_TRUE(await(db->insert(WorkspacesCompanion::insert(
                          QStringLiteral("w1"), QStringLiteral("local"), QStringLiteral("W"), QStringLiteral("/w"))))
                    .has_value());
    auto w = readBack<Workspace>(*db, QStringLiteral("w1"));
    EXPECT_EQ(w["description"], "");
    EXPECT_EQ(w["policyJson"], "");
    EXPECT_EQ(w["shellEnabled"], true);
    EXPECT_EQ(w["snapshotMode"], "standard");
    EXPECT_TRUE(w["archivedAt"].is_null());
    EXPECT_TRUE(w["lastOpenedAt"].is_null());

    ASSERT_TRUE(await(db->insert(WorkspaceTableIndexEntriesCompanion::insert(
                          QStringLiteral("t1"), QStringLiteral("w1"), QStringLiteral("T"), QStringLiteral("t1.json"))))
                    .has_value());
    auto entry = readBack<WorkspaceTableIndexEntry>(*db, QStringLiteral("t1"));
    EXPECT_EQ(entry["columnCount"], 0);
    EXPECT_EQ(entry["rowCount"], 0);
    EXPECT_TRUE(entry["lastOpenedAt"].is_null());

    PlaybooksCompanion playbook;
    playbook.set(&PlaybookRow::id, QStringLiteral("pb1"))
        .set(&PlaybookRow::name, QStringLiteral("P"))
        .set(&PlaybookRow::contentJson, QStringLiteral("{}"));
    ASSERT_TRUE(await(db->insert(playbook)).has_value());
    auto p = readBack<PlaybookRow>(*db, QStringLiteral("pb1"));
    std::vector<std::string> keys;
    for (auto const& [k, v] : p.items())
        keys.push_back(k);
    EXPECT_EQ(keys,
        (std::vector<std::string> { "id", "name", "description", "contentJson", "sourceJson", "disclaimer", "version",
            "createdAt", "updatedAt" }));
    EXPECT_EQ(p["version"], 1);
    EXPECT_EQ(p["disclaimer"], "");

    TrackedDocumentsCompanion doc;
    doc.set(&TrackedDocument::id, QStringLiteral("d1")).set(&TrackedDocument::name, QStringLiteral("a.txt"));
    ASSERT_TRUE(await(db->insert(doc)).has_value());
    DocumentVersionsCompanion version;
    version.set(&DocumentVersion::id, QStringLiteral("v1")).set(&DocumentVersion::documentId, QStringLiteral("d1"));
    ASSERT_TRUE(await(db->insert(version)).has_value());
    auto v = readBack<DocumentVersion>(*db, QStringLiteral("v1"));
    EXPECT_EQ(v["changeKind"], "modified");
    EXPECT_EQ(v["author"], "agent");
    EXPECT_EQ(v["previewKind"], "none");
    EXPECT_EQ(v["pinned"], false);
    EXPECT_EQ(v["previewTruncated"], false);
    EXPECT_EQ(v["blobSha"], "");

    LocalTopicsCompanion topic;
    topic.set(&LocalTopic::id, QStringLiteral("t1")).set(&LocalTopic::title, QStringLiteral("Topic"));
    ASSERT_TRUE(await(db->insert(topic)).has_value());
    EXPECT_EQ(readBack<LocalTopic>(*db, QStringLiteral("t1"))["isPublic"], true);

    LocalTopicNotesCompanion topicNote;
    topicNote.set(&LocalTopicNote::id, QStringLiteral("tn"))
        .set(&LocalTopicNote::topicId, QStringLiteral("t1"))
        .set(&LocalTopicNote::note, QStringLiteral("x"));
    ASSERT_TRUE(await(db->insert(topicNote)).has_value());
    auto tn = readBack<LocalTopicNote>(*db, QStringLiteral("tn"));
    EXPECT_EQ(tn["page"], 0);
    EXPECT_EQ(tn["kind"], "note");

    LocalEntityFollowsCompanion follow;
    follow.set(&LocalEntityFollow::entityId, QStringLiteral("e1"));
    ASSERT_TRUE(await(db->insert(follow)).has_value());
    auto f = readBack<LocalEntityFollow>(*db, QStringLiteral("e1"), QStringLiteral("entity_id"));
    EXPECT_TRUE(f["nameSnapshot"].is_null());
    expectNowStamp(f["followedAt"], before);
}

TEST(Rows, IntegrityCheckNamesEveryFailingField)
{
    struct Case {
        char const* name;
        std::vector<IntegrityFailure> failures;
        std::vector<QString> expected;
    };
    // A present null differs from an absent slot: absent takes the default, null is refused.
    LocalRegulationNotesCompanion nullNote
        = LocalRegulationNotesCompanion::insert(QStringLiteral("n"), QStringLiteral("r"));
    nullNote.setNull(&LocalRegulationNote::note);
    Companion<LocalRegulationNote> nullNoteUpdate;
    nullNoteUpdate.setNull(&LocalRegulationNote::note);
    Companion<LocalTopicNote> topicNoteWithoutNote;
    topicNoteWithoutNote.set(&LocalTopicNote::id, QStringLiteral("x"))
        .set(&LocalTopicNote::topicId, QStringLiteral("t"));
    Companion<ChatMessage> emptyMessage;

    std::vector<Case> cases {
        { "insert without keys", Companion<LocalRegulationNote>().integrityFailures(CheckFor::Insert),
            { QStringLiteral("id"), QStringLiteral("regulationId") } },
        { "update without keys", Companion<LocalRegulationNote>().integrityFailures(CheckFor::Update), {} },
        { "note present and null", nullNote.integrityFailures(CheckFor::Insert), { QStringLiteral("note") } },
        { "note null in an update", nullNoteUpdate.integrityFailures(CheckFor::Update), { QStringLiteral("note") } },
        { "topic note without note", topicNoteWithoutNote.integrityFailures(CheckFor::Insert),
            { QStringLiteral("note") } },
        { "message without anything", emptyMessage.integrityFailures(CheckFor::Insert),
            { QStringLiteral("id"), QStringLiteral("sessionId"), QStringLiteral("role") } },
        { "workspace insert form",
            WorkspacesCompanion::insert(
                QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"))
                .integrityFailures(CheckFor::Insert),
            {} },
    };
    Companion<ChatSession> nullScope;
    nullScope.set(&ChatSession::id, QStringLiteral("c"))
        .set(&ChatSession::scopeId, QStringLiteral("s"))
        .set(&ChatSession::userId, std::nullopt);
    cases.push_back({ "nullable column set to null", nullScope.integrityFailures(CheckFor::Insert), {} });
    for (auto const& c : cases) {
        std::vector<QString> got;
        for (auto const& f : c.failures)
            got.push_back(f.field);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(Rows, InvalidValueSetIsNotWritten)
{
    TempDatabase db;
    Companion<LocalTopicNote> noNote;
    noNote.set(&LocalTopicNote::id, QStringLiteral("x")).set(&LocalTopicNote::topicId, QStringLiteral("t"));
    auto result = await(db->insert(noNote));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, StorageErrorKind::InvalidData);
    EXPECT_TRUE(result.error().message.contains(QStringLiteral("LocalTopicNotesCompanion")));
    EXPECT_TRUE(result.error().message.contains(QStringLiteral("note: ")));
    EXPECT_EQ(valueOf(await(db->topicNotesCount())), 0);
}

TEST(Rows, DateTimesKeepWholeSecondsAndRowsCompareByValue)
{
    TempDatabase db;
    QDateTime written = QDateTime::fromMSecsSinceEpoch(1'700'000'000'789);
    LocalTopicsCompanion topic;
    topic.set(&LocalTopic::id, QStringLiteral("t"))
        .set(&LocalTopic::title, QStringLiteral("T"))
        .set(&LocalTopic::createdAt, written);
    ASSERT_TRUE(await(db->insert(topic)).has_value());
    auto first = valueOf(await(db->select<LocalTopic>()));
    auto second = valueOf(await(db->select<LocalTopic>()));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].createdAt.toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(first[0].toJson()["createdAt"], 1'700'000'000'000);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(qHash(first[0]), qHash(second[0]));
    auto changed = first[0];
    changed.description = QStringLiteral("d");
    EXPECT_FALSE(changed == first[0]);
    EXPECT_TRUE(first[0].toString().startsWith(
        QStringLiteral("LocalTopic(id: t, title: T, description: null, isPublic: true")));
}

TEST(Rows, ReaderUsesPrefixedLabelsOnlyAndRefusesBadValues)
{
    TempDatabase db;
    auto rows = valueOf(await(db->run([](Connection& c) {
        return c.select(QStringLiteral("SELECT 'wrong' AS entity_id, 'e1' AS \"f.entity_id\", NULL AS \"f.user_id\", "
                                       "'Name' AS \"f.name_snapshot\", 60 AS \"f.followed_at\""));
    })));
    auto follow = readRow<LocalEntityFollow>(rows.front(), QStringLiteral("f"));
    ASSERT_TRUE(follow.has_value());
    EXPECT_EQ(follow->entityId, QStringLiteral("e1"));
    EXPECT_EQ(follow->followedAt.toSecsSinceEpoch(), 60);

    for (auto sql : { "SELECT 'e' AS entity_id, NULL AS user_id, NULL AS name_snapshot, NULL AS followed_at",
             "SELECT 'e' AS entity_id, NULL AS user_id, NULL AS name_snapshot, 9000000000000000 AS followed_at",
             "SELECT 'e' AS entity_id, NULL AS user_id, NULL AS name_snapshot" }) {
        auto bad = valueOf(await(db->run([sql](Connection& c) { return c.select(QString::fromLatin1(sql)); })));
        EXPECT_FALSE(readRow<LocalEntityFollow>(bad.front()).has_value()) << sql;
    }
}

TEST(Rows, ForeignKeysCascadeAndRefuse)
{
    TempDatabase db;
    auto outcome = valueOf(await(db->run([](Connection& c) -> DbResult<std::vector<qint64>> {
        for (auto sql : {
                 "INSERT INTO workspaces (id, owner_key, name, path) VALUES ('w', 'local', 'W', '/w')",
                 "INSERT INTO workspace_table_index_entries (id, workspace_id, name, file_name) VALUES ('t', 'w', 'T', "
                 "'t.json')",
                 "INSERT INTO chat_sessions (id, scope_id, workspace_id) VALUES ('c', 'global', 'w')",
                 "INSERT INTO chat_messages (id, session_id, role) VALUES ('m1', 'c', 'user')",
                 "INSERT INTO chat_messages (id, session_id, role) VALUES ('m2', 'c', 'user')",
                 "INSERT INTO agent_attachments (id, session_id, message_id, file_name) VALUES ('a1', 'c', 'm1', 'x')",
                 "INSERT INTO agent_attachments (id, session_id, file_name) VALUES ('a2', 'c', 'y')",
                 "INSERT INTO tracked_documents (id, name, workspace_id) VALUES ('d', 'n', 'w')",
                 "INSERT INTO document_versions (id, document_id) VALUES ('v', 'd')",
                 "INSERT INTO snapshot_blobs (sha256, ref_count) VALUES ('s', 3)",
                 "DELETE FROM chat_messages WHERE id = 'm1'",
                 "DELETE FROM workspaces WHERE id = 'w'",
                 "DELETE FROM tracked_documents WHERE id = 'd'",
             })
            TRY(c.execute(QString::fromLatin1(sql)));
        std::vector<qint64> counts;
        for (auto sql :
            { "SELECT COUNT(*) FROM agent_attachments", "SELECT COUNT(*) FROM chat_sessions WHERE workspace_id IS NULL",
                "SELECT COUNT(*) FROM workspace_table_index_entries", "SELECT COUNT(*) FROM document_versions",
                "SELECT ref_count FROM snapshot_blobs" })
            counts.push_back(*scalarInteger(c, QString::fromLatin1(sql)));
        for (auto sql : { "INSERT INTO chat_messages (id, session_id, role) VALUES ('x', 'nope', 'user')",
                 "INSERT INTO document_versions (id, document_id) VALUES ('x', 'nope')",
                 "INSERT INTO workspace_table_index_entries (id, workspace_id, name, file_name) VALUES ('x', 'nope', "
                 "'T', 't')" })
            counts.push_back(c.execute(QString::fromLatin1(sql)).has_value() ? 1 : 0);
        return counts;
    })));
    EXPECT_EQ(outcome, (std::vector<qint64> { 1, 1, 0, 0, 3, 0, 0, 0 }));
}

TEST(Rows, UpsertWritesOnlyPresentColumns)
{
    TempDatabase db;
    LocalRegulationBookmarksCompanion first;
    first.set(&LocalRegulationBookmark::regulationId, QStringLiteral("r"))
        .set(&LocalRegulationBookmark::titleSnapshot, QStringLiteral("Title"))
        .set(&LocalRegulationBookmark::addedDate, QDateTime::fromSecsSinceEpoch(100));
    ASSERT_TRUE(await(db->insert(first, InsertMode::OrUpdate)).has_value());
    LocalRegulationBookmarksCompanion again;
    again.set(&LocalRegulationBookmark::regulationId, QStringLiteral("r"))
        .set(&LocalRegulationBookmark::abbrSnapshot, QStringLiteral("UU"))
        .set(&LocalRegulationBookmark::addedDate, QDateTime::fromSecsSinceEpoch(200));
    ASSERT_TRUE(await(db->insert(again, InsertMode::OrUpdate)).has_value());
    auto rows = valueOf(await(db->select<LocalRegulationBookmark>()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].titleSnapshot, QStringLiteral("Title"));
    EXPECT_EQ(rows[0].abbrSnapshot, QStringLiteral("UU"));
    EXPECT_EQ(rows[0].addedDate.toSecsSinceEpoch(), 200);

    auto plainAgain = await(db->insert(first));
    EXPECT_FALSE(plainAgain.has_value());
    AgentAttachmentsCompanion att;
    EXPECT_TRUE(att.toString().startsWith(QStringLiteral("AgentAttachmentsCompanion(id: absent, sessionId: absent")));
    EXPECT_TRUE(att.toString().endsWith(QStringLiteral("rowid: absent)")));
}
