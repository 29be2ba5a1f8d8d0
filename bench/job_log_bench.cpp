// Background job logs: a job printing 200 MB (`yes | head -c 200M`), where the application's
// memory must stay near the 1 MiB window per job and the log at or below 50 MiB; and the
// ceiling's ingest throughput with 64 KiB pieces.

#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/shell/job_log_ceiling.h"
#include "app/packages/agent_harness/shell/shell_job_registry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

void BM_JobPrinting200MB(benchmark::State& state)
{
    QTemporaryDir dir;
    auto env = LocalExecutionEnv::create(dir.path());
    for (auto _ : state) {
        auto jobs = std::make_shared<ShellJobRegistry>(env, dir.path());
        ShellExecOptions options;
        options.cwd = dir.path();
        auto started = QCoro::waitFor(jobs->start(QStringLiteral("yes | head -c 200M"), options));
        if (!started) {
            state.SkipWithError("the job did not start");
            return;
        }
        QCoro::waitFor(started->entry->settled());
        state.counters["logMiB"] = double(QFileInfo(started->entry->job->logPath()).size()) / (1024 * 1024);
    }
}
BENCHMARK(BM_JobPrinting200MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CeilingIngest64KiB(benchmark::State& state)
{
    QByteArray const piece(65536, 'y');
    for (auto _ : state) {
        JobLogCeiling ceiling(nullptr);
        for (int i = 0; i < 3200; ++i)
            benchmark::DoNotOptimize(ceiling.ingest(piece));
    }
    state.SetBytesProcessed(state.iterations() * 3200 * 65536);
}
BENCHMARK(BM_CeilingIngest64KiB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
