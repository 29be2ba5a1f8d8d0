// The detail panel: opening 30 tabs of mixed kinds and building their placeholder views,
// and the controller's operations (open, select, cycle, rename, close) on 200 open tabs.

#include "app/shared/detail/detail_tabs.h"
#include "app/shared/detail/detail_views.h"
#include "app/shared/theme/theme_controller.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace tessarin;
using namespace tessarin::detail;

namespace {

void application()
{
    static int argc = 1;
    static char name[] = "detail_tabs_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    theme::ThemeController::instance().install();
}

DetailTab mixedTab(int i)
{
    QString const key = QString::number(i);
    switch (i % 5) {
    case 0:
        return RegulationDetailTab { DetailTabId::regulation(key), "UU " + key, key, std::nullopt };
    case 1:
        return WebDetailTab { DetailTabId::web("https://x/" + key), "x/" + key, "https://x/" + key };
    case 2:
        return PdfFileDetailTab { DetailTabId::pdfFile("/d/" + key + ".pdf"), key, "/d/" + key + ".pdf" };
    case 3:
        return TextFileDetailTab { DetailTabId::textFile("/d/" + key + ".md"), key, "/d/" + key + ".md" };
    default:
        return AttachmentDetailTab { DetailTabId::attachment(key), key, key, QByteArray(1024, 'x') };
    }
}

void open30WithViews(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        state::ProviderContainer container;
        auto& tabs = container.notifier(detailTabsControllerProvider);
        QWidget host;
        for (int i = 0; i < 30; ++i) {
            auto const result = tabs.open(mixedTab(i));
            QWidget* view = buildDetailTabView(*result.value(), true);
            view->setParent(&host);
        }
        benchmark::DoNotOptimize(host.children().size());
    }
}
BENCHMARK(open30WithViews)->Unit(benchmark::kMillisecond);

void operationsOn200(benchmark::State& state)
{
    state::ProviderContainer container;
    auto& tabs = container.notifier(detailTabsControllerProvider);
    for (int i = 0; i < 200; ++i)
        tabs.open(mixedTab(i));
    int step = 0;
    for (auto _ : state) {
        QString const id = tabId(mixedTab(step % 200));
        tabs.select(id);
        tabs.cycle(1);
        tabs.rename(id, QStringLiteral("Renamed %1").arg(step));
        tabs.close(id);
        tabs.open(mixedTab(step % 200));
        ++step;
    }
}
BENCHMARK(operationsOn200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
