// The edit and write tools end to end: a 200-hunk hashline patch on a 100,000-line file
// (read in hashline mode for the tag, then edited, each iteration on a fresh copy), and 100
// concurrent writes spread over 10 files through the process-wide path lock.

#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/tool_set.h"
#include "app/packages/agent_harness/hashline/format.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

ExecutionEnvPtr envAt(QString const& dir)
{
    return std::make_shared<LocalExecutionEnv>(
        std::make_shared<LocalFileSystem>(dir, ProtectedPaths {}), std::make_shared<LocalShell>());
}

void BM_TwoHundredHunkPatchOn100kLines(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray original;
    for (int i = 1; i <= 100000; ++i)
        original += "    value_" + QByteArray::number(i) + " = compute(" + QByteArray::number(i) + ");\n";
    QString const text = normalizeToLF(QString::fromUtf8(original));
    QString const tag = computeFileHash(text);
    QString patch = QStringLiteral("[big.cpp#") + tag + QStringLiteral("]\n");
    for (int hunk = 0; hunk < 200; ++hunk) {
        int const line = 1 + hunk * 500;
        patch += QStringLiteral("SWAP %1.=%2:\n+    changed_%1();\n+    again_%1();\n").arg(line).arg(line + 1);
    }
    std::string const patchText = patch.toStdString();
    FileToolSet const tools = fileToolSet(envAt(dir.path()));
    for (auto _ : state) {
        state.PauseTiming();
        {
            QFile file(dir.path() + QStringLiteral("/big.cpp"));
            if (!file.open(QIODevice::WriteOnly) || file.write(original) != original.size()) {
                state.SkipWithError("cannot write the file");
                return;
            }
        }
        // The whole file is shown once, so every anchor counts as seen.
        tools.snapshots->record(dir.path() + QStringLiteral("/big.cpp"), text);
        state.ResumeTiming();
        auto outcome = QCoro::waitFor(tools.edit->execute(Json { { "patch", patchText } }, {}, std::nullopt));
        if (!outcome) {
            state.SkipWithError(outcome.error().text().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_TwoHundredHunkPatchOn100kLines)->Unit(benchmark::kMillisecond);

void BM_HundredConcurrentWritesToTenFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    auto const tool = fileToolSet(envAt(dir.path())).write;
    for (auto _ : state) {
        std::vector<QCoro::Task<ToolOutcome>> writes;
        for (int i = 0; i < 100; ++i)
            writes.push_back(tool->execute(
                Json { { "path", "f" + std::to_string(i % 10) + ".txt" }, { "content", "write " + std::to_string(i) } },
                {}, std::nullopt));
        for (auto& write : writes)
            benchmark::DoNotOptimize(QCoro::waitFor(write));
    }
}
BENCHMARK(BM_HundredConcurrentWritesToTenFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
