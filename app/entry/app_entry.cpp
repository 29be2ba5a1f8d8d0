#include "app/entry/app_entry.h"

#include "app/core/shell/startup.h"
#include "app/platform/services/platform_services.h"
#include "app/shared/engine_client/engine_bridge.h"
#include "app/shared/engine_client/engine_bridge_api.h"
#include "app/shared/engine_client/engine_errors.h"
#include "app/shared/engine_client/engine_viewer_adapter.h"

#include <QLoggingCategory>
#include <QMainWindow>
#include <qcoro/qcorotask.h>

namespace tessarin::app {

namespace {

    Q_LOGGING_CATEGORY(lcEngine, "tessarin.engine")

    using namespace tessarin::engine_client;

    QString fingerprintText(qint32 value)
    {
        return QStringLiteral("0x%1").arg(quint32(value), 8, 16, QLatin1Char('0'));
    }

    // Loads the engine and makes one call through it, then says in the log how that went.
    QCoro::Task<void> logEngineStatus()
    {
        try {
            co_await ensureDocxViewerReady();
            qint32 const answered = co_await EngineBridge::instance().api().apiContentHash();
            qCInfo(lcEngine).noquote()
                << QStringLiteral("Document engine ready (interface fingerprint %1).").arg(fingerprintText(answered));
        } catch (ViewerException const& error) {
            qCWarning(lcEngine).noquote() << error.message();
        } catch (std::exception const& error) {
            qCWarning(lcEngine).noquote() << QString::fromUtf8(error.what());
        }
    }

}

void runApp(QMainWindow& window, std::shared_ptr<services::PlatformServiceRegistry const> services)
{
    shell::startApplication(window, std::move(services));
    logEngineStatus();
}

}
