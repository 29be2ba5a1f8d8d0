#include "app/shared/engine_client/engine_viewer_adapter.h"

#include "app/shared/engine_client/engine_errors.h"

namespace tessarin::engine_client {

QString const kViewerLibraryNotFoundMessage = QStringLiteral(
    "Paginor viewer library not found. Build it with `./tool/build-paginor-engine.sh` (or the .ps1 on Windows), put "
    "libvellomar in the app bundle or app/<platform>/vendor, or set VELLOMAR_LIB.");

QCoro::Task<void> ensureDocxViewerReady() { return ensureDocxViewerReady(EngineBridge::instance()); }

QCoro::Task<void> ensureDocxViewerReady(EngineBridge& bridge)
{
    // Everything below runs on the UI thread without suspending, so two calls can never
    // interleave their initialisations.
    if (bridge.isInitialized())
        co_return;
    try {
        bridge.init();
        co_return;
    } catch (std::exception const&) {
        // Any failure of the lookup beside the executable falls through to the probe.
    }
    auto const found = probeLib(bridge.places());
    if (!found)
        throw ViewerException(kViewerLibraryNotFoundMessage);
    bridge.init(*found);
}

}
