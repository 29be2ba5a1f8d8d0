#include "app/shared/engine_client/engine_viewer_adapter.h"

#include "app/shared/engine_client/engine_errors.h"

namespace tessarin::engine_client {

// Says how the engine is built here and which places count, in the words of this system.
QString const kViewerLibraryNotFoundMessage = QStringLiteral(
    "Paginor viewer library not found. Build it with `make` in the source folder, which puts libvellomar.so in "
    "build/lib beside build/bin, or set VELLOMAR_LIB to the path of another copy of libvellomar.so.");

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
