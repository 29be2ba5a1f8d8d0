#include "app/features/agent/data/chat_encodings.h"

#include "app/platform/values/json.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent::data;
using namespace tessarin::agent::model;

namespace {

QDateTime const settleTime = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);

TEST(ChatEncodings, ToolsAreWrittenInKeyOrderWithCapsAndSettled)
{
    AgentToolActivity done;
    done.tool = "read";
    done.callId = "c1";
    done.args = "a.txt";
    done.ok = true;
    done.status = AgentToolStatus::running;
    done.resultPreview = "short";
    done.resultFull = QString(25'000, u'r') + "END";
    done.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    done.tierLabel = "read";
    AgentToolActivity waiting;
    waiting.tool = "bash";
    waiting.status = AgentToolStatus::needsApproval;

    auto const json = *values::parseJson(encodeTools({ done, waiting }, settleTime).toUtf8());
    std::vector<std::string> keys;
    for (auto const& [key, value] : json[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys,
        (std::vector<std::string> { "tool", "args", "ok", "result", "callId", "status", "argsFull", "resultFull",
            "error", "createdAt", "completedAt", "tier", "critical" }));
    EXPECT_EQ(json[0]["status"], "completed");
    EXPECT_EQ(json[0]["argsFull"], "a.txt"); // empty argsFull stores args
    EXPECT_EQ(json[0]["result"], "short");
    auto const full = values::stringOf(json[0]["resultFull"]);
    EXPECT_EQ(full.size(), 10'002);
    EXPECT_TRUE(full.startsWith(QStringLiteral("… ")));
    EXPECT_TRUE(full.endsWith("END"));
    EXPECT_EQ(json[0]["createdAt"], "2023-11-14T22:13:20.000Z");
    EXPECT_TRUE(json[0]["completedAt"].is_null());
    EXPECT_EQ(json[1]["status"], "denied");
    EXPECT_EQ(json[1]["error"], "Approval expired when the run ended");
    EXPECT_EQ(json[1]["ok"], false);
}

TEST(ChatEncodings, DecodingSettlesAndRefusesWrongKinds)
{
    auto const tools = decodeTools(R"([7, {"tool":"read"}, {"tool":"x","status":"needsApproval"},
        {"tool":"y","status":"odd","ok":true,"createdAt":"2024-01-01T00:00:00Z","completedAt":"garbage"}])",
        settleTime);
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].status, AgentToolStatus::error);
    EXPECT_EQ(tools[0].error, "Run ended before the tool finished");
    EXPECT_EQ(tools[0].completedAt, settleTime);
    EXPECT_EQ(tools[1].status, AgentToolStatus::denied);
    EXPECT_EQ(tools[2].status, AgentToolStatus::completed);
    EXPECT_TRUE(tools[2].createdAt);
    EXPECT_FALSE(tools[2].completedAt);

    EXPECT_TRUE(decodeTools(R"([{"tool":"a","ok":"yes"}])").empty());
    EXPECT_TRUE(decodeTools(R"([{"tool":3}])").empty());
    EXPECT_TRUE(decodeTools(R"({"tool":"a"})").empty());
    EXPECT_TRUE(decodeTools("not json").empty());

    AgentToolActivity activity;
    activity.tool = "read";
    activity.callId = "c";
    activity.status = AgentToolStatus::completed;
    activity.ok = true;
    activity.resultPreview = "r";
    activity.resultFull = "rr";
    activity.argsFull = "{}";
    activity.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    activity.completedAt = activity.createdAt->addMSecs(1500);
    activity.critical = true;
    auto const back = decodeTools(encodeTools({ activity }));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].durationLabel(), "· 1.5s");
    EXPECT_EQ(back[0].resultFull, "rr");
    EXPECT_TRUE(back[0].critical);
}

TEST(ChatEncodings, MentionsAndCitations)
{
    EXPECT_EQ(encodeMentions({ { " r1 ", " UU 1 " }, { "", "x" }, { "r2", "  " } }), R"([{"id":"r1","label":"UU 1"}])");
    auto const mentions = decodeMentions(R"([{"id":" a ","label":" b "}, {"id":1,"label":"x"}, "s", {"id":"c"}])");
    ASSERT_EQ(mentions.size(), 1u);
    EXPECT_EQ(mentions[0], (AgentMessageMention { "a", "b" }));
    EXPECT_TRUE(decodeMentions("{}").empty());
    EXPECT_EQ(decodeCitations(R"(["  ", " kept ", 5, "b"])"), (QStringList { " kept ", "b" }));
    EXPECT_TRUE(decodeCitations("[").empty());
}

TEST(ChatEncodings, RowsBecomeTurns)
{
    storage::ChatMessage user {};
    user.id = "u";
    user.role = "user";
    user.body = "hi";
    user.status = "queued";
    user.mentionsJson = R"([{"id":"r","label":"L"}])";
    user.citationsJson = "[]";
    user.toolJson = "[]";
    storage::ChatMessage failed = user;
    failed.id = "a";
    failed.role = "assistant";
    failed.status = "error";
    failed.usageJson = R"({"input":5,"model":"from-usage"})";
    failed.toolJson = R"([{"tool":"x","ok":"bad"}])";
    failed.citationsJson = R"(["c1"])";
    auto const turns = turnsFor({ user, failed });
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_TRUE(turns[0].isUser);
    EXPECT_TRUE(turns[0].isQueued);
    EXPECT_EQ(turns[0].status, AgentTurnStatus::done);
    EXPECT_EQ(turns[0].mentions.size(), 1u);
    EXPECT_EQ(turns[1].status, AgentTurnStatus::error);
    EXPECT_EQ(turns[1].error, "Failed to generate");
    EXPECT_EQ(turns[1].model, "from-usage");
    EXPECT_TRUE(turns[1].toolActivity.empty());
    EXPECT_EQ(turns[1].citations, QStringList { "c1" });
    EXPECT_TRUE(turns[1].mentions.empty());
}

TEST(ChatEncodings, WorkspaceScopes)
{
    EXPECT_EQ(workspaceIdFromScope(" workspace: w1 "), "w1");
    EXPECT_FALSE(workspaceIdFromScope("workspace:   "));
    EXPECT_FALSE(workspaceIdFromScope("global"));
}

} // namespace
