#include "chat_store_fixture.h"

using namespace tessarin;
using namespace tessarin::agent::data;
using namespace tessarin::agent::data::testing;
using namespace tessarin::agent::model;

namespace {

TEST_F(ChatStore, UserMessagesKeepMentionsAndAFailedInsertTouchesNothing)
{
    auto chat = waitForTask(repo().createSession("global", user));
    now = now.addSecs(10);
    auto stored = waitForTask(repo().appendUserMessage(
        "u1", { { " r1 ", " UU 1 " }, { " ", "x" } }, chat.id, "hi", QStringLiteral("queued")));
    EXPECT_EQ(stored.mentionsJson, R"([{"id":"r1","label":"UU 1"}])");
    EXPECT_EQ(stored.status, "queued");
    EXPECT_EQ(session(chat.id).updatedAt, now);

    now = now.addSecs(10);
    EXPECT_THROW(waitForTask(repo().appendUserMessage("u1", {}, chat.id, "again")), ChatStoreError);
    EXPECT_THROW(waitForTask(repo().appendUserMessage("u2", {}, "no-such-chat", "x")), ChatStoreError);
    EXPECT_EQ(session(chat.id).updatedAt, now.addSecs(-10));

    waitForTask(repo().markMessageStarted("u1"));
    auto const turns = turnsFor(waitForTask(repo().messagesFor(chat.id)));
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_FALSE(turns[0].isQueued);
    EXPECT_EQ(turns[0].mentions, (std::vector<AgentMessageMention> { { "r1", "UU 1" } }));
}

TEST_F(ChatStore, AnswersRoundTripAndARestoredOneComesBackInItsPlace)
{
    auto chat = chatWith(2);
    AgentTokenUsage usage;
    usage.input = 100;
    usage.output = 20;
    usage.costUsd = 0.01;
    usage.turnCostUsd = 0.02;
    usage.costSource = TokenCostSource::reported;
    usage.turnCostSource = TokenCostSource::reported;
    usage.model = "usage-model";
    AgentToolActivity tool;
    tool.tool = "read";
    tool.status = AgentToolStatus::running;
    AssistantMessageFields fields;
    fields.citations = { "c1" };
    fields.usage = usage;
    fields.toolActivity = { tool };
    fields.reasoning = "because";
    fields.canContinue = true;
    now = now.addSecs(5);
    waitForTask(repo().appendAssistantMessage("a9", chat.id, "cancelled", "partial", fields));

    auto turns = turnsFor(waitForTask(repo().messagesFor(chat.id)));
    auto const& answer = turns.back();
    EXPECT_EQ(answer.status, AgentTurnStatus::cancelled);
    EXPECT_EQ(answer.usage, usage);
    EXPECT_EQ(answer.model, "usage-model");
    EXPECT_EQ(answer.citations, QStringList { "c1" });
    EXPECT_TRUE(answer.canContinue);
    ASSERT_EQ(answer.toolActivity.size(), 1u);
    EXPECT_EQ(answer.toolActivity[0].status, AgentToolStatus::error);

    // Deleted and restored by undo: it comes back before the later messages, with its model.
    auto const original = waitForTask(repo().messagesFor(chat.id))[1];
    waitForTask(repo().deleteMessage("m1"));
    waitForTask(repo().deleteMessage("missing"));
    AssistantMessageFields restored;
    restored.model = QStringLiteral("m-model");
    restored.createdAt = original.createdAt;
    waitForTask(repo().appendAssistantMessage("m1", chat.id, "done", "answer 1", restored));
    EXPECT_EQ(messageIds(chat.id), (QStringList { "m0", "m1", "a9" }));
    EXPECT_EQ(waitForTask(repo().messagesFor(chat.id))[1].model, "m-model");
}

TEST_F(ChatStore, UpdatesWriteOnlyWhatIsGiven)
{
    auto chat = chatWith(2);
    AgentTokenUsage usage;
    usage.input = 3;
    AssistantMessageFields fields;
    fields.usage = usage;
    fields.model = QStringLiteral("m");
    waitForTask(repo().appendAssistantMessage("a", chat.id, "done", "text", fields));
    now = now.addSecs(30);
    AssistantMessageUpdate update;
    update.text = QStringLiteral("new text");
    update.status = QStringLiteral("error");
    waitForTask(repo().updateAssistantMessage("a", update));
    auto const row = waitForTask(repo().messagesFor(chat.id)).back();
    EXPECT_EQ(row.body, "new text");
    EXPECT_EQ(row.status, "error");
    EXPECT_EQ(row.usageJson, usage.encode());
    EXPECT_EQ(row.model, "m");
    EXPECT_EQ(session(chat.id).updatedAt, now.addSecs(-30));
}

TEST_F(ChatStore, AttachmentsAreInsertedOnceAndAnEmptyListChangesNothing)
{
    auto chat = chatWith(1);
    now = now.addSecs(60);
    waitForTask(repo().addAttachments({}, "m0", chat.id));
    EXPECT_EQ(session(chat.id).updatedAt, now.addSecs(-60));

    AgentFileAttachment folder;
    folder.id = "  ";
    folder.fileName = "docs/";
    folder.kind = AgentAttachmentKind::folder;
    folder.itemCount = 3;
    folder.bytes = QByteArray("never stored");
    AgentFileAttachment file;
    file.id = "f1";
    file.fileName = "a.txt";
    file.textContent = "hello";
    waitForTask(repo().addAttachments({ folder, file }, "m0", chat.id));
    file.textContent = "changed";
    waitForTask(repo().addAttachments({ file }, "m0", chat.id));
    EXPECT_EQ(session(chat.id).updatedAt, now);

    auto const rows = waitForTask(repo().attachmentsFor(chat.id));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].id.startsWith("file_"));
    EXPECT_EQ(rows[0].kind, "folder");
    EXPECT_EQ(rows[1].textContent, "hello");
    auto const grouped = attachmentsByMessage(rows);
    ASSERT_EQ(grouped.value("m0").size(), 2u);
    EXPECT_EQ(attachmentFromRow(grouped.value("m0")[0]).kind, AgentAttachmentKind::folder);

    // Deleting the message takes its attachment rows along.
    waitForTask(repo().deleteMessage("m0"));
    EXPECT_TRUE(waitForTask(repo().attachmentsFor(chat.id)).empty());
}

} // namespace
