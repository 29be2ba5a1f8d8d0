#pragma once
#include <QtCore/qglobal.h>

class QMainWindow;

namespace tessarin::app {

// Runs the App inside the window the host created. Returns once the root view is in place;
// the host then enters the event loop.
Q_DECL_EXPORT void runApp(QMainWindow& window);

}
