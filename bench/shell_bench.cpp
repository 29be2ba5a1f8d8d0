// Keyboard traversal cost in a large pane: one arrow key must stay cheap even when a pane
// holds a thousand focusable controls.
#include "app/core/shortcuts/arrow_focus_traversal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace tessarin::shortcuts;

static void BM_ArrowTraversalThousandControls(benchmark::State& state)
{
    QWidget window;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (int i = 0; i < 1000; ++i)
        layout->addWidget(new QPushButton(QString::number(i)));
    auto* traversal = new ArrowFocusTraversal(new PaneFocusScope(AppFocusPane::content, content), &window);
    (new QVBoxLayout(&window))->addWidget(traversal);
    window.resize(400, 30000);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    content->findChild<QPushButton*>()->setFocus();
    for (auto _ : state) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &down);
    }
}
BENCHMARK(BM_ArrowTraversalThousandControls)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
