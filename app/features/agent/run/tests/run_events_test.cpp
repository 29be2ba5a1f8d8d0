#include "app/features/agent/run/run_events.h"

#include <gtest/gtest.h>

using namespace tessarin::agent::run;

namespace {

AgentToolCall call(QString id) { return AgentToolCall { "read", "p", id, "{}", {} }; }
AgentToolResult result(QString id) { return AgentToolResult { "read", true, "ok", id, "ok", "", false, {} }; }

TEST(RunEvents, KindsFollowTheAlternatives)
{
    EXPECT_EQ(AgentStreamEvent(AgentStart {}).kind(), AgentEventKind::start);
    EXPECT_EQ(AgentStreamEvent(AgentDone {}).kind(), AgentEventKind::done);
    AgentStreamEvent error = AgentError { "Cancelled", std::nullopt };
    EXPECT_TRUE(error.isTerminal());
    EXPECT_TRUE(error.as<AgentError>()->isCancellation());
    EXPECT_FALSE((AgentError { "cancelled", std::nullopt }.isCancellation()));
    EXPECT_EQ(error.as<AgentDone>(), nullptr);
    EXPECT_EQ(agentRetryReasonName(AgentRetryReason::rateLimit), "rateLimit");
}

TEST(RunEvents, OrderRules)
{
    using Events = std::vector<AgentStreamEvent>;
    Events const good { AgentStart {}, AgentWebSearch { "exa", 3, WebAccessMode::native }, AgentReasoning { "r" },
        AgentDelta { "a" }, call("c1"), AgentToolApprovalRequest { "c1", "read", "{}", "read", false }, result("c1"),
        call("c2"), call("c3"), result("c3"), result("c2"),
        AgentRetry { 1, 10, std::nullopt, AgentRetryReason::offline, "x" }, AgentDelta { "b" }, AgentDone {} };
    EXPECT_EQ(agentRunOrderViolation(good), std::nullopt);
    EXPECT_EQ(agentRunOrderViolation({ AgentStart {}, AgentError { "Cancelled", std::nullopt } }), std::nullopt);
    EXPECT_EQ(agentRunOrderViolation({ AgentStart {}, AgentDelta { "a" } }, RunEnding::subscriberLeft), std::nullopt);

    struct Case {
        char const* rule;
        Events events;
    };
    Case const broken[] = {
        { "no start", { AgentDelta { "a" }, AgentDone {} } },
        { "late web search", { AgentStart {}, AgentDelta { "a" }, AgentWebSearch {}, AgentDone {} } },
        { "two web searches", { AgentStart {}, AgentWebSearch {}, AgentWebSearch {}, AgentDone {} } },
        { "approval without call",
            { AgentStart {}, AgentToolApprovalRequest { "c9", "x", "", "read", false }, AgentDone {} } },
        { "result without call", { AgentStart {}, result("c1"), AgentDone {} } },
        { "two results", { AgentStart {}, call("c1"), result("c1"), result("c1"), AgentDone {} } },
        { "approval after result",
            { AgentStart {}, call("c1"), result("c1"), AgentToolApprovalRequest { "c1", "read", "", "read", false },
                AgentDone {} } },
        { "event after terminal", { AgentStart {}, AgentDone {}, AgentDelta { "x" } } },
        { "two terminals", { AgentStart {}, AgentDone {}, AgentError {} } },
        { "no terminal", { AgentStart {}, AgentDelta { "x" } } },
    };
    for (auto const& c : broken)
        EXPECT_TRUE(agentRunOrderViolation(c.events)) << c.rule;
    EXPECT_TRUE(agentRunOrderViolation({ AgentStart {}, AgentDone {} }, RunEnding::subscriberLeft));
}

} // namespace
