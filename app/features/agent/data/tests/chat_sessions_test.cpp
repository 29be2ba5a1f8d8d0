#include "chat_store_fixture.h"

using namespace tessarin;
using namespace tessarin::agent::data;
using namespace tessarin::agent::data::testing;

namespace {

TEST_F(ChatStore, CreatingStoresScopeUserAndWorkspace)
{
    auto chat = waitForTask(repo().createSession("  ", std::nullopt));
    EXPECT_EQ(chat.scopeId, "global");
    EXPECT_FALSE(chat.userId);
    EXPECT_FALSE(chat.workspaceId);
    EXPECT_EQ(chat.title, "New chat");
    EXPECT_TRUE(chat.id.startsWith("chat_"));

    addWorkspace("w1");
    auto inWorkspace = waitForTask(repo().createSession("workspace:w1", user, QStringLiteral(" pb ")));
    EXPECT_EQ(inWorkspace.workspaceId, "w1");
    EXPECT_EQ(inWorkspace.playbookId, " pb ");

    auto mine = waitForTask(repo().sessionsForScopes({ "workspace:w1", "global" }, user));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].id, inWorkspace.id);
    EXPECT_EQ(waitForTask(repo().allSessionsFor(std::nullopt)).size(), 1u);
}

TEST_F(ChatStore, RenamesNormaliseAndOnlyReplaceTheExpectedTitle)
{
    auto chat = waitForTask(repo().createSession("global", user));
    now = now.addSecs(60);
    waitForTask(repo().renameSession(chat.id, "  a \n b "));
    EXPECT_EQ(session(chat.id).title, "a b");
    EXPECT_EQ(session(chat.id).updatedAt, chat.updatedAt); // renaming leaves the activity stamp
    waitForTask(repo().renameSession(chat.id, "   "));
    EXPECT_EQ(session(chat.id).title, "a b");
    EXPECT_FALSE(waitForTask(repo().renameSessionIfCurrent(chat.id, "New chat", "Other")));
    EXPECT_TRUE(waitForTask(repo().renameSessionIfCurrent(chat.id, " a b ", "Other")));
    EXPECT_EQ(session(chat.id).title, "Other");
    waitForTask(repo().setSessionPlaybook(chat.id, QStringLiteral("  ")));
    EXPECT_FALSE(session(chat.id).playbookId);
}

TEST_F(ChatStore, RunStampsAndTornChats)
{
    auto chat = waitForTask(repo().createSession("global", user));
    waitForTask(repo().claimRun(chat.id));
    auto torn = waitForTask(repo().tornSessions());
    ASSERT_EQ(torn.size(), 1u);
    now = now.addSecs(5);
    waitForTask(repo().releaseRun(chat.id, RunOutcomes::interrupted));
    auto released = session(chat.id);
    EXPECT_FALSE(released.runningSince);
    EXPECT_EQ(released.lastOutcome, "interrupted");
    EXPECT_EQ(released.lastAnswerAt, now);
    EXPECT_TRUE(waitForTask(repo().tornSessions()).empty());

    waitForTask(repo().claimRun(chat.id));
    waitForTask(repo().clearRunningSince(chat.id));
    EXPECT_EQ(session(chat.id).lastOutcome, "interrupted");
    EXPECT_FALSE(session(chat.id).runningSince);

    waitForTask(repo().markViewed(chat.id, now));
    waitForTask(repo().markViewed(chat.id, now.addSecs(-30)));
    EXPECT_EQ(session(chat.id).lastViewedAt, now);
    waitForTask(repo().markViewed("missing", now));
}

TEST_F(ChatStore, RewindIsCommittedInOneGoAndClearsAGoneCompaction)
{
    auto chat = chatWith(6);
    waitForTask(repo().saveCompaction(chat.id, { "m4", "summary", "auto", std::nullopt, 0.02, 100, 10, 2 }));
    waitForTask(repo().stageRestore(chat.id, "m4"));
    EXPECT_EQ(session(chat.id).revertMessageId, "m4");
    auto const deleted = waitForTask(repo().commitRestoreOnSend(chat.id));
    EXPECT_EQ(deleted, (QStringList { "m4", "m5" }));
    EXPECT_EQ(messageIds(chat.id), (QStringList { "m0", "m1", "m2", "m3" }));
    auto const after = session(chat.id);
    EXPECT_FALSE(after.revertMessageId);
    EXPECT_FALSE(after.compactionSummary);
    EXPECT_DOUBLE_EQ(*after.compactionSpendUsd, 0.02);

    // The last message alone, and a staged message that is gone.
    waitForTask(repo().stageRestore(chat.id, "m3"));
    EXPECT_EQ(waitForTask(repo().commitRestoreOnSend(chat.id)), QStringList { "m3" });
    waitForTask(repo().stageRestore(chat.id, "nope"));
    EXPECT_TRUE(waitForTask(repo().commitRestoreOnSend(chat.id)).empty());
    EXPECT_FALSE(session(chat.id).revertMessageId);
    EXPECT_EQ(messageIds(chat.id).size(), 3);
    EXPECT_TRUE(waitForTask(repo().commitRestoreOnSend(chat.id)).empty());
}

TEST_F(ChatStore, CompactionSpendAccumulatesAcrossClears)
{
    auto chat = chatWith(2);
    EXPECT_THROW(waitForTask(repo().saveCompaction("missing", { "m0", "s", "auto" })), ChatStoreError);
    auto first = waitForTask(repo().saveCompaction(chat.id, { "m0", " s ", "manual", QString("m"), 0.01, 1, 2, 3 }));
    EXPECT_DOUBLE_EQ(first.spendUsd, 0.01);
    EXPECT_EQ(first.summary, " s ");
    waitForTask(repo().clearCompaction(chat.id));
    auto second = waitForTask(repo().saveCompaction(chat.id, { "m1", "t", "manual", std::nullopt, 0.02, 1, 2, 3 }));
    EXPECT_DOUBLE_EQ(second.spendUsd, 0.03);
    auto const read = SessionCompaction::fromSession(session(chat.id));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->boundaryMessageId, "m1");
    EXPECT_TRUE(read->isManual());
    EXPECT_TRUE(read->justCompleted(now.addMSecs(9900)));
    EXPECT_FALSE(read->justCompleted(now.addSecs(10)));
    EXPECT_TRUE(read->justCompleted(now.addSecs(-5)));

    // Deleting the boundary message clears the record.
    waitForTask(repo().deleteMessage("m1"));
    EXPECT_FALSE(SessionCompaction::fromSession(session(chat.id)));
    EXPECT_DOUBLE_EQ(*session(chat.id).compactionSpendUsd, 0.03);
}

TEST_F(ChatStore, BranchingCopiesUpToTheChosenMessage)
{
    addWorkspace("w1");
    auto chat = chatWith(4, "workspace:w1");
    agent::model::AgentFileAttachment first;
    first.id = "a0";
    first.fileName = "a.txt";
    agent::model::AgentFileAttachment later = first;
    later.id = "a2";
    waitForTask(repo().addAttachments({ first }, "m0", chat.id));
    waitForTask(repo().addAttachments({ later }, "m2", chat.id));
    waitForTask(repo().saveCompaction(chat.id, { "m2", "sum", "auto" }));

    EXPECT_THROW(waitForTask(repo().branchSession("missing", "m0")), ChatStoreError);
    try {
        waitForTask(repo().branchSession(chat.id, "zz"));
        FAIL();
    } catch (ChatStoreError const& error) {
        EXPECT_EQ(error.message(), "Message not found in session: zz");
    }

    auto branch = waitForTask(repo().branchSession(chat.id, "m0"));
    EXPECT_EQ(branch.title, "Branch: question 0");
    EXPECT_FALSE(branch.workspaceId);
    EXPECT_EQ(branch.scopeId, "workspace:w1");
    EXPECT_FALSE(branch.compactionSummary); // its boundary lies after the chosen message
    auto const copied = waitForTask(repo().messagesFor(branch.id));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_TRUE(copied[0].id.startsWith("msg_"));
    EXPECT_EQ(copied[0].body, "question 0");
    auto const files = waitForTask(repo().attachmentsFor(branch.id));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].messageId, copied[0].id);

    auto deeper = waitForTask(repo().branchSession(chat.id, "m3"));
    auto const deeperMessages = waitForTask(repo().messagesFor(deeper.id));
    ASSERT_EQ(deeperMessages.size(), 4u);
    EXPECT_EQ(deeperMessages[3].body, "answer 3"); // same-second copies keep their order
    EXPECT_EQ(deeper.compactionBoundaryMessageId, deeperMessages[2].id);
    EXPECT_EQ(messageIds(chat.id).size(), 4); // the source is unchanged
    EXPECT_EQ(waitForTask(repo().branchSession(deeper.id, deeperMessages[0].id)).title, deeper.title);
}

TEST_F(ChatStore, DeletingCleansUpOrphanedImagesOnlyInsideTheImageFolder)
{
    QString const shared = imageFile("shared.png");
    QString const own = imageFile("own.png");
    QTemporaryDir outside;
    QString const foreign = outside.filePath("keep.png");
    QFile(foreign).open(QIODevice::WriteOnly);
    auto one = chatWith(1);
    auto two = chatWith(1, "global", "n");
    auto image = [](QString id, QString path) {
        agent::model::AgentFileAttachment a;
        a.id = id;
        a.fileName = "x.png";
        a.sourcePath = path;
        return a;
    };
    waitForTask(repo().addAttachments({ image("f1", shared), image("f2", " " + own + " "), image("f3", foreign),
                                          image("f4", imagesFolder() + "/../escape.png") },
        "m0", one.id));
    waitForTask(repo().addAttachments({ image("f5", shared) }, "n0", two.id));

    waitForTask(repo().deleteSessions({ " " + one.id + " ", one.id, "" }));
    EXPECT_FALSE(waitForTask(repo().sessionById(one.id)));
    EXPECT_TRUE(QFile::exists(shared));
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_EQ(waitForTask(repo().allAttachmentSourcePaths()), QSet<QString> { shared });
}

TEST_F(ChatStore, RetentionKeeps200MessagesAndDropsWhatWentWithThem)
{
    auto chat = chatWith(200);
    waitForTask(repo().stageRestore(chat.id, "m0"));
    waitForTask(repo().saveCompaction(chat.id, { "m0", "s", "auto", std::nullopt, 0.5 }));
    waitForTask(repo().appendAssistantMessage("m200", chat.id, "done", "one more"));
    auto const ids = messageIds(chat.id);
    EXPECT_EQ(ids.size(), 200);
    EXPECT_EQ(ids.first(), "m1");
    auto const after = session(chat.id);
    EXPECT_FALSE(after.revertMessageId);
    EXPECT_FALSE(after.compactionSummary);
    EXPECT_DOUBLE_EQ(*after.compactionSpendUsd, 0.5);
}

TEST_F(ChatStore, ScopesKeepTheir30NewestChats)
{
    auto oldest = chatWith(1);
    for (int i = 0; i < 30; ++i) {
        now = now.addSecs(1);
        (void)waitForTask(repo().createSession("global", user));
    }
    EXPECT_FALSE(waitForTask(repo().sessionById(oldest.id)));
    EXPECT_EQ(waitForTask(repo().allSessionsFor(user)).size(), 30u);
}

TEST_F(ChatStore, WorkspaceFolderOfTheUser)
{
    EXPECT_FALSE(waitForTask(repo().workspacePathFor(user)));
    waitForTask(repo().setWorkspacePath(user, QStringLiteral(" /home/u/work ")));
    EXPECT_EQ(waitForTask(repo().workspacePathFor(user)), "/home/u/work");
    waitForTask(repo().setWorkspacePath(user, QStringLiteral("  ")));
    EXPECT_FALSE(waitForTask(repo().workspacePathFor(user)));
}

} // namespace
