// Start-up to first frame: the App's start-up sequence on a fresh window (preferences,
// router, scaffold and the placeholder pages) until the window has been exposed.
#include "app/core/shell/startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

static void BM_StartupToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        auto* window = new QMainWindow;
        tessarin::shell::startApplication(*window);
        if (!QTest::qWaitForWindowExposed(window))
            state.SkipWithError("the window was never exposed");
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own, so the run neither reads nor writes the user's preferences.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qInstallMessageHandler([](QtMsgType, QMessageLogContext const&, QString const&) {});
    QApplication::setApplicationName(QStringLiteral("tessarin-bench"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
