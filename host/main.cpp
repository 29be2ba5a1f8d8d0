#include "app/entry/app_entry.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

namespace tessarin::host {

namespace {

    // Quits the application `delayMs` after the window's first frame. CI runs the real
    // binary offscreen this way: the frame proves start-up got as far as drawing.
    class QuitAfterFirstFrame : public QObject {
    public:
        QuitAfterFirstFrame(int delayMs, QObject* parent)
            : QObject(parent)
            , m_delayMs(delayMs)
        {
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* window = qobject_cast<QWindow*>(watched);
            if (!m_started && event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
                m_started = true;
                // The expose is painted before the event returns; the queued step runs once
                // that first frame has been drawn.
                int const delayMs = m_delayMs;
                QTimer::singleShot(
                    0, this, [delayMs] { QTimer::singleShot(delayMs, qApp, [] { QApplication::exit(0); }); });
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        int m_delayMs;
        bool m_started = false;
    };

}

}

int main(int argc, char** argv)
{
    // Both names must be set before anything resolves a standard path, since they name
    // the folders of settings and data.
    QApplication::setApplicationName(QStringLiteral("tessarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessarin"));
    QApplication application(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tessarin"));
    window.resize(1280, 800);
    window.setMinimumSize(480, 460);

    bool smoke = false;
    int const smokeExitMs = qEnvironmentVariableIntValue("TESSARIN_SMOKE_EXIT_MS", &smoke);
    if (smoke && smokeExitMs >= 0) {
        // The native window must exist before it is shown so the filter sees its first expose.
        window.winId();
        window.windowHandle()->installEventFilter(new tessarin::host::QuitAfterFirstFrame(smokeExitMs, &application));
    }

    tessarin::app::runApp(window);
    window.show();
    return application.exec();
}
