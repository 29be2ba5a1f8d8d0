#include "app/entry/app_entry.h"

#include "app/shared/engine_client/engine_bridge.h"
#include "app/shared/engine_client/engine_bridge_api.h"
#include "app/shared/engine_client/engine_errors.h"
#include "app/shared/engine_client/engine_viewer_adapter.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace tessarin::app {

namespace {

    using namespace tessarin::engine_client;

    QString fingerprintText(qint32 value)
    {
        return QStringLiteral("0x%1").arg(quint32(value), 8, 16, QLatin1Char('0'));
    }

    // Loads the engine and makes one call through it, then says how that went. The label
    // may be gone by the time the engine answers, so every step checks it first.
    QCoro::Task<void> showEngineStatus(QPointer<QLabel> label)
    {
        QString status;
        try {
            co_await ensureDocxViewerReady();
            qint32 const answered = co_await EngineBridge::instance().api().apiContentHash();
            status = QStringLiteral("Document engine ready (interface fingerprint %1).").arg(fingerprintText(answered));
        } catch (ViewerException const& error) {
            status = error.message();
        } catch (std::exception const& error) {
            status = QString::fromUtf8(error.what());
        }
        if (label)
            label->setText(status);
    }

}

void runApp(QMainWindow& window)
{
    // The root view for now: the outcome of loading the document engine.
    auto* root = new QLabel(QStringLiteral("Loading the document engine…"), &window);
    root->setObjectName(QStringLiteral("engineStatus"));
    root->setAlignment(Qt::AlignCenter);
    root->setWordWrap(true);
    root->setMargin(24);
    root->setTextInteractionFlags(Qt::TextSelectableByMouse);
    window.setCentralWidget(root);
    showEngineStatus(root);
}

}
