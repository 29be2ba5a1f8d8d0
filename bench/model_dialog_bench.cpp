// The unified model dialog: filtering 5,000 rows through the list's proxy on one keystroke
// (the target is under 16 ms, one frame), and building the dialog with ten keys of 500 models.

#include "app/features/models/widgets/model_list.h"
#include "app/features/models/widgets/unified_model_dialog.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace tessarin::models;

namespace {

ModelDialogInputs inputsWith(int keys, int models)
{
    ModelDialogInputs inputs;
    inputs.title = QStringLiteral("Select model");
    for (int k = 0; k < keys; ++k) {
        ByokKeyEntry entry;
        entry.id = QStringLiteral("k%1").arg(k);
        entry.label = QStringLiteral("Key %1").arg(k);
        entry.provider = QStringLiteral("custom");
        entry.baseUrl = QStringLiteral("https://k%1.example/v1").arg(k);
        entry.hasKey = true;
        ModelCatalogEntryState state = ModelCatalogEntryState::emptyFor(entry.baseUrl);
        state.live = true;
        for (int m = 0; m < models; ++m) {
            ModelOption option = ModelOption::plain(QStringLiteral("vendor-%1/model-%2").arg(m % 17).arg(m));
            option.promptPrice = 0.1 * (m % 5);
            option.completionPrice = 0.2 * (m % 7);
            state.options.push_back(option);
        }
        inputs.catalogStates.insert(entry.id, state);
        inputs.entries.push_back(entry);
    }
    inputs.currentEntryId = inputs.entries.front().id;
    return inputs;
}

void BM_FilterOnKeystroke(benchmark::State& state)
{
    ModelDialogState dialogState(inputsWith(10, 500));
    ModelListModel model(dialogState);
    ModelListProxy proxy(dialogState, model);
    QString const typed = QStringLiteral("model-12");
    int step = 0;
    for (auto _ : state) {
        // One keystroke: the query grows by a character (and starts again when complete).
        dialogState.setQuery(typed.left(1 + step++ % typed.size()));
        proxy.refilter();
        benchmark::DoNotOptimize(proxy.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_FilterOnKeystroke)->Unit(benchmark::kMillisecond);

void BM_BuildDialogTenKeys(benchmark::State& state)
{
    auto const inputs = inputsWith(10, 500);
    for (auto _ : state) {
        UnifiedModelDialog dialog(inputs);
        benchmark::DoNotOptimize(dialog.state().allEntryModels().size());
    }
}
BENCHMARK(BM_BuildDialogTenKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
