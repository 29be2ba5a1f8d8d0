#pragma once
#include <QtCore/qglobal.h>

class QMainWindow;

namespace tessarin::app {

// Runs the App inside the window the host created: the start-up sequence, then the root
// view with the router. Returns once the root view is in place; the host then enters the
// event loop.
Q_DECL_EXPORT void runApp(QMainWindow& window);

}
