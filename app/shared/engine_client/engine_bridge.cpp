#include "app/shared/engine_client/engine_bridge.h"

#include "app/shared/engine_client/engine_bridge_api.h"
#include "app/shared/engine_client/engine_errors.h"
#include "app/shared/engine_client/reply_port.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <algorithm>
#include <mutex>
#include <vector>

namespace tessarin::engine_client {

Q_LOGGING_CATEGORY(lcEngineBridge, "engine_bridge")

namespace {

    using Kind = EngineBridgeError::Kind;

    // Shutdown callbacks of the libraries bound so far; run once when the application
    // object goes away, so that no call is still running inside the engine at exit.
    std::mutex g_shutdownMutex;
    std::vector<decltype(EngineBridgeWire::shutdown)> g_shutdowns;

    void shutdownEngines()
    {
        // Replies posted from now on have no event loop to arrive on.
        closeReplyPorts();
        std::vector<decltype(EngineBridgeWire::shutdown)> shutdowns;
        {
            std::lock_guard lock(g_shutdownMutex);
            shutdowns = g_shutdowns;
        }
        constexpr qint32 kDrainMs = 5000;
        for (auto shutdown : shutdowns) {
            if (shutdown(kDrainMs) != 0)
                qCWarning(lcEngineBridge) << "engine calls still running at exit after" << kDrainMs << "ms";
        }
    }

    void registerShutdown(decltype(EngineBridgeWire::shutdown) shutdown)
    {
        std::lock_guard lock(g_shutdownMutex);
        if (g_shutdowns.empty())
            qAddPostRoutine(&shutdownEngines);
        if (std::find(g_shutdowns.begin(), g_shutdowns.end(), shutdown) == g_shutdowns.end())
            g_shutdowns.push_back(shutdown);
    }

    template <typename Fn> void resolve(QLibrary& library, char const* symbol, Fn& out)
    {
        auto* address = library.resolve(symbol);
        if (address == nullptr)
            throw EngineBridgeError(Kind::MissingExport,
                QStringLiteral("The engine library %1 lacks the export %2.")
                    .arg(library.fileName(), QString::fromLatin1(symbol)));
        out = reinterpret_cast<Fn>(address);
    }

    QString hex(qint32 value) { return QStringLiteral("0x%1").arg(quint32(value), 8, 16, QLatin1Char('0')); }

}

EngineBridgeWire EngineBridgeWire::fromExternalLibrary(QLibrary& library)
{
    EngineBridgeWire wire;
    resolve(library, "api_content_hash", wire.contentHash);
    resolve(library, "vellomar_runtime_init", wire.runtimeInit);
    resolve(library, "engine_call_dispatcher", wire.dispatcher);
    resolve(library, "vellomar_bytes_new", wire.bytesNew);
    resolve(library, "vellomar_bytes_free", wire.bytesFree);
    resolve(library, "vellomar_shutdown", wire.shutdown);
    return wire;
}

EngineBridge& EngineBridge::instance()
{
    // Never destroyed: replies may still arrive while statics are torn down.
    static auto* bridge = new EngineBridge(EngineBridgeConfig { EngineLibraryPlaces::fromProcess() });
    return *bridge;
}

EngineBridge::EngineBridge(EngineBridgeConfig config)
    : m_config(std::move(config))
{
}

EngineBridge::~EngineBridge() = default;

EngineBridgeApiImpl& EngineBridge::api() const
{
    if (!m_api)
        throw EngineBridgeError(Kind::NotInitialized, QStringLiteral("The engine bridge has not been initialised."));
    return *m_api;
}

void EngineBridge::init(std::optional<QString> externalLibrary)
{
    if (m_api)
        throw EngineBridgeError(Kind::AlreadyInitialized, QStringLiteral("The engine bridge is already initialised."));

    QString path;
    if (externalLibrary) {
        // Always an absolute path: the system loader would search its own folders for a
        // bare file name.
        path = QFileInfo(*externalLibrary).absoluteFilePath();
    } else {
        for (auto const& candidate : bundledLibraryPaths(m_config.places)) {
            if (libraryFileExists(candidate)) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty())
            throw EngineBridgeError(Kind::LoadFailed,
                QStringLiteral("No engine library %1 beside the executable in %2.")
                    .arg(QString::fromLatin1(kLibFileName), m_config.places.executableFolder));
    }

    // The library is never unloaded, not even after a failed check (its worker threads,
    // once started, run until the process ends); QLibrary's destructor leaves it loaded.
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load())
        throw EngineBridgeError(Kind::LoadFailed,
            QStringLiteral("The engine library %1 cannot be opened: %2").arg(path, library->errorString()));

    auto const wire = EngineBridgeWire::fromExternalLibrary(*library);

    qint32 const answered = wire.contentHash();
    if (answered != m_config.expectedContentHash)
        throw EngineBridgeError(Kind::FingerprintMismatch,
            QStringLiteral("The engine library %1 answers the interface fingerprint %2 but the application expects "
                           "%3: the two were built from different versions of the interface.")
                .arg(path, hex(answered), hex(m_config.expectedContentHash)));

    auto api = std::make_unique<EngineBridgeApiImpl>(wire);
    vellomar_post_reply_fn const replyFunction = &postEngineReply;
    if (wire.runtimeInit(replyFunction) != 0)
        throw EngineBridgeError(
            Kind::LoadFailed, QStringLiteral("The engine library %1 refused the reply function.").arg(path));
    registerShutdown(wire.shutdown);

    m_libraryPath = path;
    m_api = std::move(api);
    qCDebug(lcEngineBridge).noquote() << "engine library" << path << "ready, interface fingerprint" << hex(answered);
}

}
