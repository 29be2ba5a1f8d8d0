#include "app/entry/app_entry.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("tessarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessarin"));
    QApplication application(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tessarin"));
    window.resize(1280, 800);
    window.setMinimumSize(480, 460);
    tessarin::app::runApp(window);
    window.show();

    bool ok = false;
    int const smokeExitMs = qEnvironmentVariableIntValue("TESSARIN_SMOKE_EXIT_MS", &ok);
    if (ok && smokeExitMs >= 0)
        QTimer::singleShot(smokeExitMs, &application, [] { QApplication::exit(0); });

    return application.exec();
}
