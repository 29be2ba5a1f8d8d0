#include "app/features/agent/model/tool_activity.h"

#include <gtest/gtest.h>

using namespace tessarin::agent::model;

namespace {

QDateTime at(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + ms); }

TEST(AgentToolActivity, DurationLabels)
{
    struct Case {
        qint64 ms;
        char const* label;
    };
    for (auto const& c : { Case { 999, "· 999ms" }, Case { 1500, "· 1.5s" }, Case { 61000, "· 1m 1s" },
             Case { 0, "· 0ms" }, Case { 125'400, "· 2m 5s" } }) {
        AgentToolActivity activity;
        activity.createdAt = at(0);
        activity.completedAt = at(c.ms);
        EXPECT_EQ(activity.durationLabel(), QString::fromUtf8(c.label)) << c.ms;
    }
    AgentToolActivity open;
    open.createdAt = at(0);
    EXPECT_EQ(open.durationLabel(), "");
    EXPECT_FALSE(open.durationMs());
}

TEST(AgentToolActivity, RunningWithAnOutcomeReadsAsTheOutcome)
{
    AgentToolActivity activity;
    activity.status = AgentToolStatus::running;
    activity.ok = true;
    EXPECT_EQ(activity.effectiveStatus(), AgentToolStatus::completed);
    activity.ok = false;
    EXPECT_EQ(activity.effectiveStatus(), AgentToolStatus::error);
    EXPECT_TRUE(activity.isError());
    activity.ok.reset();
    EXPECT_TRUE(activity.isRunning());
}

TEST(AgentToolActivity, SettlingEndsWhatWasLeftOpen)
{
    AgentToolActivity waiting;
    waiting.status = AgentToolStatus::needsApproval;
    auto denied = waiting.settleForRunEnd(at(5));
    EXPECT_EQ(denied.status, AgentToolStatus::denied);
    EXPECT_EQ(denied.ok, false);
    EXPECT_EQ(denied.error, "Approval expired when the run ended");
    EXPECT_EQ(denied.completedAt, at(5));

    AgentToolActivity streaming;
    streaming.status = AgentToolStatus::streaming;
    streaming.completedAt = at(2);
    auto failed = streaming.settleForRunEnd(at(5));
    EXPECT_EQ(failed.status, AgentToolStatus::error);
    EXPECT_EQ(failed.error, "Run ended before the tool finished");
    EXPECT_EQ(failed.completedAt, at(2));

    for (auto status : { AgentToolStatus::completed, AgentToolStatus::error, AgentToolStatus::denied }) {
        AgentToolActivity done;
        done.status = status;
        done.completedAt = at(1);
        EXPECT_EQ(done.settleForRunEnd(at(9)), done);
    }
}

TEST(AgentToolActivity, CopyKeepsIdentityAndWriteToolsAreKnown)
{
    AgentToolActivity activity;
    activity.tool = "docx_edit";
    activity.callId = "c1";
    activity.args = "a";
    AgentToolActivityChanges changes;
    changes.resultPreview = "ok";
    auto copy = activity.copyWith(AgentToolStatus::completed, changes);
    EXPECT_EQ(copy.callId, "c1");
    EXPECT_EQ(copy.resultPreview, "ok");
    EXPECT_EQ(copy.status, AgentToolStatus::completed);
    EXPECT_TRUE(copy.isWrite());
    activity.tool = "read";
    EXPECT_FALSE(activity.isWrite());
    EXPECT_EQ(agentToolStatusNamed("needsApproval"), AgentToolStatus::needsApproval);
    EXPECT_FALSE(agentToolStatusNamed("Running"));
}

} // namespace
