#pragma once
// The bridge to the engine library: opening it, binding its exports, checking its
// interface fingerprint and handing it the application's reply function. One
// process-wide instance serves the application; tests make their own.

#include "app/shared/engine_client/engine_library_locator.h"
#include "engine/bridge/vellomar_bridge.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QLibrary;

namespace tessarin::engine_client {

class EngineBridgeApiImpl;

// The interface fingerprint the application was built against, generated from the
// bridge's function table into its C header; the engine library must answer the same
// through api_content_hash.
inline constexpr qint32 kApiContentHash = VELLOMAR_API_CONTENT_HASH;

// The wire to an opened engine library: its exports, resolved by name. Their types come
// from the bridge's C header, so a change of the ABI breaks this build rather than a call
// at run time. It holds no state that the calls use.
struct EngineBridgeWire {
    decltype(&::api_content_hash) contentHash = nullptr;
    decltype(&::vellomar_runtime_init) runtimeInit = nullptr;
    decltype(&::engine_call_dispatcher) dispatcher = nullptr;
    decltype(&::vellomar_bytes_new) bytesNew = nullptr;
    decltype(&::vellomar_bytes_free) bytesFree = nullptr;
    decltype(&::vellomar_shutdown) shutdown = nullptr;

    // Resolves every export; a missing one throws EngineBridgeError(MissingExport) naming it.
    static EngineBridgeWire fromExternalLibrary(QLibrary& library);
};

struct EngineBridgeConfig {
    EngineLibraryPlaces places;
    qint32 expectedContentHash = kApiContentHash;
};

class EngineBridge {
public:
    // The process-wide bridge, over the places of the running process.
    static EngineBridge& instance();

    explicit EngineBridge(EngineBridgeConfig config);
    ~EngineBridge();
    EngineBridge(EngineBridge const&) = delete;
    EngineBridge& operator=(EngineBridge const&) = delete;

    // Opens and binds the library: the given file, or without one the first library
    // beside the executable. Throws EngineBridgeError: AlreadyInitialized after a success,
    // LoadFailed, MissingExport (naming the symbol) or FingerprintMismatch (with both
    // values). Nothing changes on failure.
    void init(std::optional<QString> externalLibrary = std::nullopt);

    bool isInitialized() const { return m_api != nullptr; }
    EngineLibraryPlaces const& places() const { return m_config.places; }
    QString libraryPath() const { return m_libraryPath; }

    // The call interface; throws EngineBridgeError(NotInitialized) before init.
    EngineBridgeApiImpl& api() const;

private:
    EngineBridgeConfig m_config;
    std::unique_ptr<EngineBridgeApiImpl> m_api;
    QString m_libraryPath;
};

}
