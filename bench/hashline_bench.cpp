// The hashline view and patch language at the sizes the edit tool meets: tags of large
// texts, views of long files, large patches, and the snapshot store at its limits.

#include "app/packages/agent_harness/hashline/apply.h"
#include "app/packages/agent_harness/hashline/input.h"
#include "app/packages/agent_harness/hashline/snapshots.h"

#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

QString linesText(int count, int width)
{
    QString text;
    text.reserve(qsizetype(count) * (width + 1));
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("line %1 ").arg(i).leftJustified(width, u'x');
        if (i % 3 == 0)
            text += QStringLiteral("  ");
        text += QLatin1Char('\n');
    }
    return text;
}

void BM_TagOf50MiB(benchmark::State& state)
{
    QString const text = linesText(50 * 1024 * 1024 / 64, 61);
    for (auto _ : state)
        benchmark::DoNotOptimize(computeFileHash(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_TagOf50MiB)->Unit(benchmark::kMillisecond);

void BM_ViewOf100000Lines(benchmark::State& state)
{
    QString const text = linesText(100000, 40);
    QString const tag = computeFileHash(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatHashlineView(QStringLiteral("big.txt"), tag, text));
}
BENCHMARK(BM_ViewOf100000Lines)->Unit(benchmark::kMillisecond);

void BM_ParseAndApply500Hunks(benchmark::State& state)
{
    QString const text = linesText(100000, 40);
    QString patch = QStringLiteral("[big.txt#%1]\n").arg(computeFileHash(text));
    for (int i = 0; i < 500; ++i) {
        int const line = 1 + i * 199;
        switch (i % 3) {
        case 0:
            patch += QStringLiteral("SWAP %1.=%2:\n+new %1\n+more %1\n").arg(line).arg(line + 2);
            break;
        case 1:
            patch += QStringLiteral("DEL %1\n").arg(line);
            break;
        default:
            patch += QStringLiteral("INS.POST %1:\n+after %1\n").arg(line);
            break;
        }
    }
    for (auto _ : state) {
        auto parsed = HashlinePatch::parse(patch);
        auto const& edits = parsed->sections.front().parse();
        auto applied = applyHashlineEdits(text, edits->edits);
        benchmark::DoNotOptimize(applied);
    }
}
BENCHMARK(BM_ParseAndApply500Hunks)->Unit(benchmark::kMillisecond);

void BM_SnapshotEviction30PathsOf2MiB(benchmark::State& state)
{
    std::vector<QString> texts;
    for (int i = 0; i < 8; ++i)
        texts.push_back(QString(2 * 1024 * 1024, QChar(u'a' + i)));
    for (auto _ : state) {
        HashlineSnapshotStore store;
        for (int round = 0; round < 4; ++round)
            for (int path = 0; path < 40; ++path)
                store.record(QStringLiteral("/w/file%1").arg(path), texts[std::size_t((path + round) % 8)]);
        benchmark::DoNotOptimize(store.totalChars());
    }
}
BENCHMARK(BM_SnapshotEviction30PathsOf2MiB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
