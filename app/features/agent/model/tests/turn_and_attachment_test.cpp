#include "app/features/agent/model/agent_mode.h"
#include "app/features/agent/model/agent_turn.h"
#include "app/features/agent/model/file_attachment.h"

#include <gtest/gtest.h>

using namespace tessarin::agent::model;

namespace {

AgentTurn answer(QString id, std::int64_t input, double cost, TokenCostSource source, double turnCost = 0)
{
    AgentTurn turn;
    turn.id = id;
    AgentTokenUsage usage;
    usage.input = input;
    usage.costUsd = cost;
    usage.costSource = source;
    usage.turnCostUsd = turnCost;
    usage.turnCostSource = turnCost > 0 ? TokenCostSource::reported : TokenCostSource::none;
    usage.model = "usage-model";
    turn.usage = usage;
    return turn;
}

TEST(AgentTurn, CopyWithReplacesOnlyWhatIsGiven)
{
    auto turn = AgentTurn::assistantStreaming("a1");
    EXPECT_EQ(turn.status, AgentTurnStatus::streaming);
    turn.error = "boom";
    turn.retry = AgentRetryState { 1, 10, std::nullopt, "offline", "x" };
    turn.webSearchEngine = "exa";

    AgentTurnChanges changes;
    changes.text = "hello";
    auto copy = turn.copyWith(changes);
    EXPECT_EQ(copy.text, "hello");
    EXPECT_FALSE(copy.error); // an error is never carried over
    EXPECT_TRUE(copy.retry);
    EXPECT_EQ(copy.webSearchEngine, "exa");

    AgentTurnChanges clearing;
    clearing.clearRetry = true;
    clearing.webSearchEngine = [] { return std::optional<QString>(); };
    AgentTokenUsage usage;
    usage.input = 1;
    usage.model = "m2";
    clearing.usage = usage;
    auto cleared = turn.copyWith(clearing);
    EXPECT_FALSE(cleared.retry);
    EXPECT_FALSE(cleared.webSearchEngine);
    EXPECT_EQ(cleared.model, "m2");
    EXPECT_EQ(cleared.id, "a1");
}

TEST(AgentTurn, UsageSummaryStopsAtTheBoundary)
{
    AgentTurn user;
    user.id = "u1";
    user.isUser = true;
    std::vector<AgentTurn> turns { user, answer("a1", 100, 0.01, TokenCostSource::reported),
        answer("a2", 200, 0.02, TokenCostSource::estimated, 0.05), answer("a3", 400, 0.04, TokenCostSource::reported) };

    auto all = summarizeAgentUsage(turns);
    EXPECT_EQ(all.input, 700);
    EXPECT_DOUBLE_EQ(all.costUsd, 0.01 + 0.05 + 0.04);
    EXPECT_FALSE(all.costEstimated); // a2's own turn cost was reported
    EXPECT_EQ(all.usage->input, 400);
    EXPECT_EQ(all.model, "usage-model");

    auto before = summarizeAgentUsage(turns, QString("a3"));
    EXPECT_EQ(before.input, 300);
    EXPECT_EQ(before.usage->input, 200);

    turns[2].usage->turnCostUsd = 0;
    EXPECT_TRUE(summarizeAgentUsage(turns, QString("a3")).costEstimated);
    EXPECT_EQ(summarizeAgentUsage(turns, QString("gone")).input, 0);
}

TEST(AgentFileAttachment, ContextBlock)
{
    EXPECT_EQ(AgentFileAttachment::fileContextBlock({}), "");

    AgentFileAttachment file;
    file.fileName = "a.txt";
    file.sizeBytes = 5;
    file.textContent = "hello";
    EXPECT_EQ(
        AgentFileAttachment::fileContextBlock({ file }), "File attachments:\n--- file: a.txt (5 bytes) ---\nhello");

    AgentFileAttachment empty;
    empty.kind = AgentAttachmentKind::folder;
    empty.fileName = "docs/";
    empty.itemCount = 1;
    empty.textContent = "  ";
    AgentFileAttachment big = empty;
    big.sourcePath = " /w/big ";
    big.itemCount = 3;
    big.textContent = QString(79'999, u'x') + "yz";
    AgentFileAttachment after = big;
    after.textContent = "tail";
    QString const block = AgentFileAttachment::fileContextBlock({ empty, big, after });
    QString const omitted = "(manifest omitted: per-turn folder budget reached)";
    EXPECT_TRUE(block.startsWith("File attachments:\n--- folder: docs/ (1 file, 0 bytes) ---\n(empty folder)\n"
                                 "--- folder: /w/big (3 files, 0 bytes) ---\n"));
    // The empty-folder text took 14 characters of the budget; the rest of the big manifest
    // is cut and the next folder gets none.
    EXPECT_TRUE(block.contains(QString(80'000 - 14, u'x') + "\n" + omitted + "\n--- folder"));
    EXPECT_TRUE(block.endsWith("---\n" + omitted));
}

TEST(AgentFileAttachment, PersistedRowsAndNames)
{
    AgentFileAttachment::Persisted row;
    row.fileName = "scan.pdf";
    row.id = "file_1";
    row.kind = "folder";
    row.mime = "application/octet-stream";
    row.textContent = "[binary file scan.pdf (10 bytes)]\nmime: application/pdf\npath: /tmp/scan.pdf";
    auto attachment = AgentFileAttachment::fromPersisted(row);
    EXPECT_EQ(attachment.mime, "application/pdf");
    EXPECT_EQ(attachment.sourcePath, "/tmp/scan.pdf");
    EXPECT_EQ(attachment.kind, AgentAttachmentKind::folder);
    row.sourcePath = " /stored ";
    row.kind = "odd";
    attachment = AgentFileAttachment::fromPersisted(row);
    EXPECT_EQ(attachment.sourcePath, "/stored");
    EXPECT_EQ(attachment.kind, AgentAttachmentKind::file);

    EXPECT_TRUE(AgentFileAttachment::isImageFile("A.JPEG"));
    EXPECT_FALSE(AgentFileAttachment::isImageFile("a.heic"));
    EXPECT_TRUE(AgentFileAttachment::isHeicFile("a.HEIF"));
    EXPECT_EQ(AgentFileAttachment::formatBytes(512), "512 B");
    EXPECT_EQ(AgentFileAttachment::formatBytes(1536), "1.5 KB");
    EXPECT_EQ(AgentFileAttachment::formatBytes(104'857'600), "100 MB");
    EXPECT_EQ(AgentFileAttachment::formatBytes(5LL << 40), "5120 GB");
}

TEST(AgentMode, OnlyPlanIsRestoredAsItself)
{
    EXPECT_EQ(agentModeFromStored("plan"), AgentMode::plan);
    EXPECT_EQ(agentModeFromStored("yolo"), AgentMode::write);
    EXPECT_EQ(agentModeFromStored(""), AgentMode::write);
    EXPECT_EQ(agentModeName(AgentMode::yolo), "yolo");
}

} // namespace
