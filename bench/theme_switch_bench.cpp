// Themes: switching light and dark with 2,000 live shared controls (palette, repaint of
// every control), and hover changes over a list of 500 sidebar rows.

#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/app_button.h"
#include "app/shared/ui/app_card.h"
#include "app/shared/ui/sidebar.h"

#include <QApplication>
#include <QHoverEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace tessarin;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "theme_switch_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    theme::ThemeController::instance().install();
    return app;
}

void themeSwitch2000(benchmark::State& state)
{
    application();
    // A window of ordinary size with the controls in a scroll area, as screens hold them.
    QScrollArea window;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    for (int i = 0; i < 2000; ++i) {
        switch (i % 4) {
        case 0:
            column->addWidget(new ui::AppButton({ .text = QStringLiteral("Button %1").arg(i), .onPressed = [] {} }));
            break;
        case 1:
            column->addWidget(new ui::AppBadge(QStringLiteral("Badge %1").arg(i)));
            break;
        case 2:
            column->addWidget(new ui::AppCard(new QLabel(QStringLiteral("Card %1").arg(i)), {}));
            break;
        default:
            column->addWidget(new ui::SidebarListTile({ .title = QStringLiteral("Row %1").arg(i), .subtitle = "sub" }));
        }
    }
    window.setWidget(content);
    window.setWidgetResizable(true);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    bool dark = false;
    for (auto _ : state) {
        theme::ThemeController::instance().setDark(dark = !dark);
        // Let the repaints that the switch asked for run.
        QApplication::processEvents();
        window.repaint();
    }
}
BENCHMARK(themeSwitch2000)->Unit(benchmark::kMillisecond);

void hover500Rows(benchmark::State& state)
{
    application();
    QScrollArea window;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    std::vector<ui::SidebarRowSurface*> rows;
    for (int i = 0; i < 500; ++i) {
        auto* row = new ui::SidebarListTile({ .title = QStringLiteral("Row %1").arg(i), .onTap = [] {} });
        rows.push_back(row);
        column->addWidget(row);
    }
    window.setWidget(content);
    window.setWidgetResizable(true);
    window.resize(300, 800);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        for (auto* row : rows) {
            QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(2, 2), QPointF(-1, -1));
            QApplication::sendEvent(row, &enter);
            QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(2, 2));
            QApplication::sendEvent(row, &leave);
        }
        QApplication::processEvents();
    }
}
BENCHMARK(hover500Rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
