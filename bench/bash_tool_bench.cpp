// The bash tool's text work: the tail cut of 50 MB of short lines, the redaction of a 1 MB
// command line holding 1,000 candidate prefixes, and the edit distance over 100 job ids.

#include "app/packages/agent_harness/shell/bash_texts.h"
#include "app/packages/agent_harness/shell/job_ids.h"
#include "app/packages/agent_harness/shell/redaction.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

void BM_TailOf50MBShortLines(benchmark::State& state)
{
    QString text;
    text.reserve(50 * 1024 * 1024);
    QString const line = QString(19, u's') + u'\n';
    while (text.size() < 50 * 1024 * 1024)
        text += line;
    for (auto _ : state)
        benchmark::DoNotOptimize(tailWithNote(text));
}
BENCHMARK(BM_TailOf50MBShortLines)->Unit(benchmark::kMillisecond);

void BM_RedactMegabyteCommand(benchmark::State& state)
{
    // Prefixes the quick screen catches, none with a full body, spread over 1 MB.
    QString command;
    QString const filler = QString(1000, u'x') + u' ';
    QStringList const prefixes { QStringLiteral("sk") + "-short", QStringLiteral("gh") + "p_abc",
        QStringLiteral("AK") + "IA12" };
    for (int i = 0; i < 1000; ++i)
        command += filler + prefixes[i % prefixes.size()] + u' ';
    for (auto _ : state)
        benchmark::DoNotOptimize(redactBashCommandSecretShapes(command));
}
BENCHMARK(BM_RedactMegabyteCommand)->Unit(benchmark::kMillisecond);

void BM_ClosestOf100JobIds(benchmark::State& state)
{
    QStringList ids;
    for (int i = 1; i <= 100; ++i)
        ids << newShellJobId(i);
    QString const asked = QStringLiteral("sh-42-") + QString(20, u'q');
    for (auto _ : state)
        benchmark::DoNotOptimize(closestShellJobIds(asked, ids));
}
BENCHMARK(BM_ClosestOf100JobIds)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
