// Deep research at the sizes a thorough run reaches: validation of a plan with 16 sections,
// the line similarity of two 20,000-line artifacts (checked on every repair patch), and one
// agent round whose 16 tool results of 51,200 characters each go into the next request.

#include "app/packages/deep_research/deep_research.h"
#include "app/packages/deep_research/testing/fakes.h"
#include "app/platform/async/wait.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace tessarin::deep_research;

namespace {

QString planOf(int sections)
{
    QString text = QStringLiteral("# ReportSpec\n\n");
    for (int s = 1; s <= sections; ++s) {
        text += QStringLiteral("## S%1｜Section %1\n").arg(s);
        text += QStringLiteral(
            "### S%1.1｜Topic %1\n#### What to Cover\nscope of the topic\n#### Research Questions\n"
            "- what changed?\n#### Required Entities / Cases\n- ministry\n#### Source Leads\n- gazette\n")
                    .arg(s);
    }
    return QStringLiteral("<!-- FILE: research_spec.md -->\n") + text + QStringLiteral("<!-- END FILE -->\n");
}

QString linesOf(int count, int salt)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Line %1 of the draft report, paragraph %2.\n").arg(i).arg(i % 97 == 0 ? salt : 0);
    return text;
}

void planValidation(benchmark::State& state)
{
    QString const bundle = planOf(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseAndValidateBundle(bundle, 16));
}
BENCHMARK(planValidation);

void similarityOfLargeArtifacts(benchmark::State& state)
{
    QString const a = linesOf(20000, 1);
    QString const b = linesOf(20000, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(similarityRatio(a, b));
}
BENCHMARK(similarityOfLargeArtifacts);

void agentRoundWithLargeResults(benchmark::State& state)
{
    auto toolbox = std::make_shared<testing::FakeToolbox>();
    toolbox->results[QStringLiteral("notes")] = QString(51200, u'r');
    QList<LlmToolCall> calls;
    for (int i = 0; i < 16; ++i)
        calls.append(testing::toolCall(QStringLiteral("notes")));
    DeepResearchOptions options = DeepResearchOptions::forProfile(DeepResearchProfile::thorough);
    for (auto _ : state) {
        auto model = std::make_shared<testing::FakeLlm>();
        model->script = { testing::toolReply(calls), testing::textReply(QStringLiteral("done")) };
        ResearchAgent agent(
            std::make_shared<DeepResearchCancelToken>(), [](DeepResearchEvent) {}, QStringLiteral("bench"),
            std::make_shared<RecordingLlm>(model), options, QStringLiteral("system"), toolbox);
        benchmark::DoNotOptimize(tessarin::async::waitForTask(
            agent.research(QStringLiteral("prompt"), QStringLiteral("terminal"), 8000, 2, 8000)));
    }
}
BENCHMARK(agentRoundWithLargeResults);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
