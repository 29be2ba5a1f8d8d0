// The read tool's text shaping: head truncation of 2,000 lines of 1 KB, windows at the start
// and near the end of a 1,000,000-line text (the split into lines included, as a read pays
// it), and listing a folder of 20,000 entries through the file environment.

#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/read/line_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

QString linesOfText(int count, int width)
{
    QString text;
    text.reserve(qsizetype(count) * (width + 1));
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += u'\n';
        QString const number = QString::number(i + 1);
        text += number;
        text += QString(std::max(0, width - int(number.size())), u'x');
    }
    return text;
}

void BM_TruncateHead2000LinesOf1KB(benchmark::State& state)
{
    QString const text = linesOfText(2000, 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(truncateHead(text));
}
BENCHMARK(BM_TruncateHead2000LinesOf1KB)->Unit(benchmark::kMicrosecond);

void selectFromMillionLines(benchmark::State& state, qint64 offset)
{
    QString const text = linesOfText(1000000, 20);
    for (auto _ : state) {
        auto const lines = splitTextLines(text);
        auto selected = selectAndTruncate(linesOf(lines), QStringLiteral("file"), false, offset, 11);
        benchmark::DoNotOptimize(selected);
    }
}

void BM_Select1To10Of1MLines(benchmark::State& state) { selectFromMillionLines(state, 1); }
BENCHMARK(BM_Select1To10Of1MLines)->Unit(benchmark::kMillisecond);

void BM_Select990000Of1MLines(benchmark::State& state) { selectFromMillionLines(state, 990000); }
BENCHMARK(BM_Select990000Of1MLines)->Unit(benchmark::kMillisecond);

void BM_ListFolderOf20000Entries(benchmark::State& state)
{
    QTemporaryDir dir;
    for (int i = 0; i < 20000; ++i) {
        QFile file(dir.path() + QStringLiteral("/entry-%1.txt").arg(i));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot create the folder's entries");
            return;
        }
    }
    LocalFileSystem const fs(dir.path(), ProtectedPaths {});
    for (auto _ : state)
        benchmark::DoNotOptimize(fs.listDirNow(QStringLiteral(".")));
}
BENCHMARK(BM_ListFolderOf20000Entries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
