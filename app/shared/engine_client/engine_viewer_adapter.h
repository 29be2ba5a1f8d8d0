#pragma once
// Loading the engine library, once per process, before the first engine call.

#include "app/shared/engine_client/engine_bridge.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tessarin::engine_client {

// The message of the ViewerException raised when no engine library can be found.
extern QString const kViewerLibraryNotFoundMessage;

// Completes once the bridge is initialised. The first attempt looks beside the
// executable; if that fails for any reason, the probe (VELLOMAR_LIB, then the places
// beside the executable) picks the file to open. Nothing found: ViewerException with
// kViewerLibraryNotFoundMessage. Found but unusable: the bridge's own error. A failure
// leaves the bridge unloaded, so the next call tries again.
QCoro::Task<void> ensureDocxViewerReady();
QCoro::Task<void> ensureDocxViewerReady(EngineBridge& bridge);

}
