// The local shell: start-to-result latency of `true` (the guard is provisioned once, before
// timing), and a command printing 200 MB to standard output, whose capture must stay near
// its 8 MiB cap (peak resident memory is reported).

#include "app/packages/agent_harness/shell/local_shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray const& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

ShellExecOptions here()
{
    ShellExecOptions options;
    options.cwd = QDir::tempPath();
    return options;
}

void BM_ExecTrue(benchmark::State& state)
{
    LocalShell::bashGuard();
    for (auto _ : state) {
        auto result = QCoro::waitFor(LocalShell::shared()->exec(QStringLiteral("true"), here()));
        if (!result)
            state.SkipWithError("the command failed");
    }
}
BENCHMARK(BM_ExecTrue)->Unit(benchmark::kMillisecond);

void BM_Exec200MBOutput(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = QCoro::waitFor(LocalShell::shared()->exec(QStringLiteral("yes | head -c 200000000"), here()));
        if (!result)
            state.SkipWithError("the command failed");
        else
            state.counters["keptMiB"] = double(result->stdout.size()) / (1024 * 1024);
    }
    state.counters["peakRssMiB"] = double(peakResidentKiB()) / 1024;
}
BENCHMARK(BM_Exec200MBOutput)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
