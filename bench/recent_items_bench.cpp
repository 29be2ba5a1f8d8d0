// Recent items and the click history: a rename over 10,000 recent entries (every tenth one
// inside the renamed folder), and reading both stored histories of 20 items with long titles.

#include "app/shared/ui_state/local_history.h"
#include "app/shared/ui_state/recent_items.h"

#include <QUrl>

#include <benchmark/benchmark.h>

using namespace tessarin;
using namespace tessarin::ui_state;

namespace {

RecentEntries manyEntries(int count)
{
    RecentEntries entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString const folder
            = i % 10 == 0 ? QStringLiteral("/home/u/Cases") : QStringLiteral("/home/u/Other%1").arg(i % 7);
        QString const path = folder + QStringLiteral("/sub/file-%1.pdf").arg(i);
        entries.push_back(RecentEntry { path, i % 2 ? QUrl::fromLocalFile(path).toString() : path,
            QStringLiteral("file-%1.pdf").arg(i), QString(), HistoryType::file, values::DateTime() });
    }
    return entries;
}

void renamePath10k(benchmark::State& state)
{
    RecentEntries const entries = manyEntries(10'000);
    for (auto _ : state) {
        auto next = renamedEntries(entries, QStringLiteral("/home/u/Cases"), QStringLiteral("/home/u/Archive"));
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(renamePath10k)->Unit(benchmark::kMillisecond);

void loadHistories(benchmark::State& state)
{
    QString const longTitle(2000, QLatin1Char('T'));
    QStringList clicked;
    QStringList searches;
    for (int i = 0; i < kClickedRegulationsLimit; ++i) {
        auto const now = *values::DateTime::utc(2024, 1, 1 + i);
        clicked << QString::fromUtf8(values::dumpJson(ClickedRegulationItem {
            QString::number(i), longTitle, QString(), QStringLiteral("https://x/%1.pdf").arg(i), now }
                                                          .toJson()));
        searches << QString::fromUtf8(
            values::dumpJson(SearchHistoryItem { longTitle, QStringLiteral("all"), now }.toJson()));
    }
    for (auto _ : state) {
        auto data = readLocalStorageData(searches, clicked);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(loadHistories)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
