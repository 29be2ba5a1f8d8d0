#include "app/entry/app_entry.h"
#include "app/platform/channels/channels.h"
#include "host/services/caption_button_strip.h"
#include "host/services/host_channels.h"
#include "host/services/launch_files.h"
#include "host/services/open_with_bridge.h"
#include "host/services/platform_services.h"
#include "host/services/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QTimer>
#include <QVariantMap>
#include <QWindow>

#include <memory>

namespace tessarin::host {

namespace {

    Q_LOGGING_CATEGORY(lcHost, "tessarin.host")

    // Quits the application `delayMs` after the main window's first frame. CI runs the
    // real binary offscreen this way: the frame proves start-up got as far as drawing. It
    // watches every window's expose, since the window may be re-created while it is
    // framed (the caption bar is the App's own).
    class QuitAfterFirstFrame : public QObject {
    public:
        QuitAfterFirstFrame(QWidget* window, int delayMs, QObject* parent)
            : QObject(parent)
            , m_window(window)
            , m_delayMs(delayMs)
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!m_started && event->type() == QEvent::Expose && watched->isWindowType()
                && watched == m_window->windowHandle() && static_cast<QWindow*>(watched)->isExposed()) {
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
        QWidget* m_window;
        int m_delayMs;
        bool m_started = false;
    };

    // Moves one file to the trash through the trash channel, exactly as the App calls it,
    // and says in the log how that went. Tests of the real executable set
    // TESSARIN_SMOKE_TRASH to a file of their own, since no screen of this build deletes
    // anything yet.
    void smokeTrash(QString const& path)
    {
        auto const answer = tessarin::channels::MethodChannel(QString::fromLatin1(kTrashChannel))
                                .call(QStringLiteral("trash"), QVariantMap { { QStringLiteral("path"), path } });
        if (answer.isSuccess())
            qCInfo(lcHost).noquote() << "Moved to the trash:" << path;
        else
            qCWarning(lcHost).noquote() << "Could not move to the trash:" << path << answer.code() << answer.message();
    }

    void bringToFront(QWidget& window)
    {
        if (window.isMinimized())
            window.showNormal();
        window.show();
        window.raise();
        window.activateWindow();
    }

    // One instance per user: a second launch hands its files to the running one.
    struct InstanceClaim {
        bool forwarded = false; // handed over: this process is done
        std::unique_ptr<SingleInstanceServer> server; // none: going on without the socket
    };
    InstanceClaim claimSingleInstance(ForwardedFiles const& launch)
    {
        QString error;
        auto const socket = single_instance::socketPath(&error);
        if (!socket) {
            qCWarning(lcHost).noquote() << "No single-instance socket:" << error;
            return {};
        }
        if (single_instance::forward(*socket, launch))
            return { true, nullptr };
        auto server = std::make_unique<SingleInstanceServer>(*socket);
        if (server->listen(&error)) {
            qCInfo(lcHost).noquote() << "Single-instance socket:" << *socket;
            return { false, std::move(server) };
        }
        // Another instance started at the same moment and won the socket.
        if (single_instance::forward(*socket, launch))
            return { true, nullptr };
        qCWarning(lcHost).noquote() << "Running without the single-instance socket:" << error;
        return {};
    }

}

}

int main(int argc, char** argv)
{
    using namespace tessarin::host;

    // Both names must be set before anything resolves a standard path, since they name
    // the folders of settings and data.
    QApplication::setApplicationName(QStringLiteral("tessarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessarin"));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_VERSION));
    QApplication application(argc, argv);

    // Qt has taken its own options out of argv by now.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    ForwardedFiles const launch { commandLineFiles(arguments, QDir::currentPath()), launchActivationToken() };
    InstanceClaim claim = claimSingleInstance(launch);
    if (claim.forwarded)
        return 0;
    std::unique_ptr<SingleInstanceServer> server = std::move(claim.server);

    QMainWindow window;
    OpenWithBridge bridge;
    if (server) {
        QObject::connect(
            server.get(), &SingleInstanceServer::filesForwarded, &window, [&](ForwardedFiles const& files) {
                // The token lets the window take the focus for the launch that asked.
                if (!files.activationToken.isEmpty())
                    qputenv("XDG_ACTIVATION_TOKEN", files.activationToken);
                qCInfo(lcHost) << "A second launch forwarded" << files.paths.size() << "file(s)";
                if (files.paths.isEmpty())
                    bringToFront(window);
                else
                    bridge.enqueuePaths(files.paths);
            });
    }
    // The launch's own files wait in the queue for the App; the window is about to be shown
    // anyway, so only later requests bring it to the front.
    bridge.enqueuePaths(launch.paths);
    QObject::connect(&bridge, &OpenWithBridge::activateRequested, &window, [&window] { bringToFront(window); });

    attachHostChannels(tessarin::channels::ChannelMessenger::instance(), &bridge);
    PlatformServices services;
    services.registerAll();

    bool smoke = false;
    int const smokeExitMs = qEnvironmentVariableIntValue("TESSARIN_SMOKE_EXIT_MS", &smoke);
    if (smoke && smokeExitMs >= 0)
        new QuitAfterFirstFrame(&window, smokeExitMs, &application);
    if (QString const trash = qEnvironmentVariable("TESSARIN_SMOKE_TRASH"); !trash.isEmpty())
        QTimer::singleShot(0, &application, [trash] { smokeTrash(trash); });

    tessarin::app::runApp(window, services.registry());
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        new CaptionButtonStrip(&window);
    window.show();
    return application.exec();
}
