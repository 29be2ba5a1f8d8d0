#pragma once
// The App's entry point, which the host executable calls once its window and platform
// services exist.

#include <QtCore/qglobal.h>

#include <memory>

class QMainWindow;

namespace tessarin::services {
class PlatformServiceRegistry;
}

namespace tessarin::app {

// Runs the App inside the window the host created, with the platform services the host
// registered: the start-up sequence, then the root view with the router. Returns once the
// root view is in place; the host then enters the event loop.
Q_DECL_EXPORT void runApp(QMainWindow& window, std::shared_ptr<services::PlatformServiceRegistry const> services);

}
