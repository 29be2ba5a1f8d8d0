#include "app/packages/deep_research/errors.h"
#include "app/packages/deep_research/map_concurrent.h"
#include "app/packages/deep_research/research_agent.h"
#include "app/packages/deep_research/testing/fakes.h"
#include "app/platform/async/wait.h"

#include <gtest/gtest.h>

using namespace tessarin::deep_research;
using namespace tessarin::deep_research::testing;
using tessarin::async::waitForTask;

namespace {

QString const kSearchRefusal = "Search budget exhausted; finalize from collected evidence.";
QString const kToolRefusal = "Tool budget exhausted; finalize from collected evidence.";

QString errorOf(std::function<void()> const& f)
{
    try {
        f();
    } catch (DeepResearchException const& e) {
        return e.message();
    }
    return "(no error)";
}

} // namespace

class AgentTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeLlm> model = std::make_shared<FakeLlm>();
    std::shared_ptr<FakeToolbox> toolbox = std::make_shared<FakeToolbox>();
    std::shared_ptr<RecordingLlm> recording = std::make_shared<RecordingLlm>(model);
    std::shared_ptr<DeepResearchCancelToken> token = std::make_shared<DeepResearchCancelToken>();
    QList<DeepResearchEvent> events;
    DeepResearchOptions options = DeepResearchOptions::forProfile(DeepResearchProfile::quick);

    ResearchAgent makeAgent(bool searchEnabled = true)
    {
        return ResearchAgent(
            token, [this](DeepResearchEvent e) { events.append(std::move(e)); }, "research-S1.1", recording, options,
            "system", toolbox, searchEnabled);
    }

    QString research(ResearchAgent& agent, int rounds = 4)
    {
        return waitForTask(agent.research("prompt", "terminal prompt", 8000, rounds, 12000));
    }

    template <typename E> QList<E> eventsOf() const
    {
        QList<E> found;
        for (auto const& event : events) {
            if (auto const* e = std::get_if<E>(&event))
                found.append(*e);
        }
        return found;
    }
};

TEST_F(AgentTest, SearchBudgetRefusesTheRestOfARound)
{
    QList<LlmToolCall> calls;
    for (int i = 0; i < 10; ++i)
        calls.append(toolCall("web_search"));
    model->script = { toolReply(calls), textReply("  final  ") };
    auto agent = makeAgent();
    EXPECT_EQ(research(agent), "final");
    EXPECT_EQ(toolbox->calls.size(), 5);
    auto const completed = eventsOf<DeepResearchToolCompleted>();
    ASSERT_EQ(completed.size(), 10);
    EXPECT_EQ(eventsOf<DeepResearchToolStarted>().size(), 5);
    EXPECT_EQ(completed[4].summary, "result of web_search");
    EXPECT_EQ(completed[5].content, kSearchRefusal);
    EXPECT_TRUE(completed[9].ok);
    EXPECT_EQ(completed[0].callId, "tool-1");
    EXPECT_EQ(completed[9].callId, "tool-10");
    // The second request carries the assistant's calls and all ten answers.
    EXPECT_EQ(model->requests[1].messages.size(), 12);
    EXPECT_EQ(model->requests[0].toolChoice, "auto");
    EXPECT_EQ(model->requests[0].maxTokens, 8000);
}

TEST_F(AgentTest, ToolBudgetSendsTheNextRoundToTheTerminalRequest)
{
    QList<LlmToolCall> four { toolCall("notes"), toolCall("notes"), toolCall("notes"), toolCall("notes") };
    model->script = { toolReply(four), toolReply(four), textReply("closing answer") };
    auto agent = makeAgent();
    EXPECT_EQ(research(agent), "closing answer");
    ASSERT_EQ(model->requests.size(), 3);
    LlmRequest const& last = model->requests[2];
    EXPECT_EQ(last.toolChoice, "none");
    EXPECT_EQ(last.maxTokens, 12000);
    EXPECT_TRUE(last.messages.last().content.startsWith("Tool access is now closed by the environment."));
    EXPECT_TRUE(last.messages.last().content.endsWith("\n\nterminal prompt"));
}

TEST_F(AgentTest, ToolsAfterTheCloseEndInTheTerminalFailure)
{
    options.maxToolCalls = 100;
    model->fallback = [](LlmRequest const&) { return toolReply({ toolCall("notes") }); };
    auto agent = makeAgent();
    EXPECT_EQ(errorOf([&] { research(agent, 2); }),
        "research-S1.1 returned an empty controller terminal answer (round_limit)");
    // Two tool rounds, then two terminal attempts answered with the closed-tools text.
    EXPECT_EQ(model->requests.size(), 4);
    EXPECT_EQ(agent.messages().last().content, "Tools are closed. Use the evidence already in context and finalize.");
    EXPECT_EQ(agent.messages().last().toolCallId, "terminal-tool-4");
}

TEST_F(AgentTest, LongResultsAreCutOnlyInEvents)
{
    toolbox->results["web_fetch"] = QString(25000, u'z');
    toolbox->results["notes"] = "Tool notes failed: disk full";
    model->script = { toolReply({ toolCall("web_fetch", "f1"), toolCall("notes", "n1") }), textReply("done") };
    auto agent = makeAgent();
    research(agent);
    auto const completed = eventsOf<DeepResearchToolCompleted>();
    ASSERT_EQ(completed.size(), 2);
    EXPECT_EQ(completed[0].content, QString(10000, u'z') + "\n…[TRUNCATED]");
    EXPECT_EQ(completed[0].summary, QString(240, u'z') + "…");
    EXPECT_FALSE(completed[1].ok);
    EXPECT_EQ(agent.messages()[2].content.size(), 25000);
}

TEST_F(AgentTest, ToolFailuresAndDisabledSearchAreAnswers)
{
    toolbox->failAll = true;
    model->script = { toolReply({ toolCall("notes") }), textReply("ok") };
    auto agent = makeAgent(false);
    research(agent);
    EXPECT_EQ(agent.messages()[2].content, "Tool notes failed: backend down");
    QStringList offered;
    for (auto const& tool : model->requests[0].tools)
        offered << tool.name;
    EXPECT_EQ(offered, (QStringList { "web_fetch", "notes" }));
}

TEST_F(AgentTest, CompleteRetriesACutAnswerWithADoubledLimit)
{
    model->script = { textReply("partial", LlmFinishReason::length), textReply("whole") };
    auto agent = makeAgent();
    EXPECT_EQ(waitForTask(agent.complete("write it", 8000)), "whole");
    EXPECT_EQ(model->requests[0].maxTokens, 8000);
    EXPECT_EQ(model->requests[1].maxTokens, 12000);
    EXPECT_EQ(model->requests[1].toolChoice, "none");

    model->script = { textReply(""), textReply("") };
    auto silent = makeAgent();
    EXPECT_EQ(
        errorOf([&] { waitForTask(silent.complete("write it", 20000)); }), "research-S1.1 returned empty content");
    EXPECT_EQ(model->requests.last().maxTokens, 12000);
    EXPECT_EQ(model->requests.last().messages.last().content,
        "Return the complete required Markdown artifact now. Do not explain your reasoning or request a tool.");
}

TEST_F(AgentTest, ErrorStopsAndCancellationEndTheAgent)
{
    LlmResponse failed;
    failed.error = "overloaded";
    model->script = { failed };
    auto agent = makeAgent();
    EXPECT_EQ(errorOf([&] { waitForTask(agent.complete("x", 100)); }), "research-S1.1: overloaded");

    token->cancel();
    auto cancelled = makeAgent();
    EXPECT_THROW(waitForTask(cancelled.complete("x", 100)), DeepResearchCancelled);
}

TEST_F(AgentTest, ToolCancellationIsNeverTurnedIntoText)
{
    toolbox->cancelAll = true;
    model->script = { toolReply({ toolCall("notes"), toolCall("notes") }) };
    auto agent = makeAgent();
    EXPECT_THROW(research(agent), DeepResearchCancelled);
}

TEST(RecordingLlm, SumsUsageOfSuccessfulCalls)
{
    auto model = std::make_shared<FakeLlm>();
    model->script = { textReply("a", LlmFinishReason::stop, { 10, 5, 1, 2, 3, 0.5 }),
        textReply("b", LlmFinishReason::stop, { 1, 1, 0, 0, 0, 0.25 }) };
    RecordingLlm recording(model);
    waitForTask(recording.complete({}));
    waitForTask(recording.complete({}));
    EXPECT_THROW(waitForTask(recording.complete({})), DeepResearchException);
    auto const usage = recording.usage();
    EXPECT_EQ(usage.llmCalls, 2);
    EXPECT_EQ(usage.inputTokens, 11);
    EXPECT_EQ(usage.reasoningTokens, 3);
    EXPECT_DOUBLE_EQ(usage.costUsd, 0.75);
}

TEST(MapConcurrentSettled, KeepsOrderLimitsWorkersAndSettlesFailures)
{
    int running = 0;
    int peak = 0;
    auto work = [&](int item) -> QCoro::Task<int> {
        ++running;
        peak = std::max(peak, running);
        co_await pause(item == 0 ? 30 : 5);
        --running;
        if (item == 3)
            throw DeepResearchException("item 3 failed");
        co_return item * 10;
    };
    auto const results = waitForTask(mapConcurrentSettled(QList<int> { 0, 1, 2, 3, 4 }, 2, work));
    ASSERT_EQ(results.size(), 5);
    EXPECT_EQ(peak, 2);
    EXPECT_EQ(*results[0].value, 0);
    EXPECT_EQ(*results[4].value, 40);
    EXPECT_FALSE(results[3].value);
    EXPECT_TRUE(results[3].error);
    EXPECT_TRUE(waitForTask(mapConcurrentSettled(QList<int> {}, 2, work)).isEmpty());
}

TEST(MapConcurrentSettled, CancellationEndsTheWholeCallAfterTheWorkers)
{
    QList<int> finished;
    auto work = [&](int item) -> QCoro::Task<int> {
        co_await pause(item == 0 ? 1 : 20);
        if (item == 0)
            throw DeepResearchCancelled();
        finished.append(item);
        co_return item;
    };
    EXPECT_THROW(waitForTask(mapConcurrentSettled(QList<int> { 0, 1 }, 2, work)), DeepResearchCancelled);
    EXPECT_EQ(finished, QList<int> { 1 });
}
