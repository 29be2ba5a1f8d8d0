#include "host/services/platform_services.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace tessarin::host {

namespace {

    // The application package as the host was built and named it; the names are set
    // before anything resolves a standard path, the version from the build.
    class HostPackageInformation : public services::PackageInformation {
    public:
        QString appName() const override { return QGuiApplication::applicationDisplayName(); }
        QString packageName() const override { return QCoreApplication::applicationName(); }
        QString version() const override { return QCoreApplication::applicationVersion(); }
    };

    // The service objects this host implements itself; the App does the work of the other
    // available kinds with Qt directly.
    std::shared_ptr<services::PlatformService> serviceObject(PlatformServiceKind kind)
    {
        switch (kind) {
        case PlatformServiceKind::packageInformation:
            return std::make_shared<HostPackageInformation>();
        default:
            return nullptr;
        }
    }

}

std::vector<PlatformServiceInfo> const& platformServiceTable()
{
    using enum PlatformServiceKind;
    // Availability on Linux: the hosted app-services suite has no counterpart and runs as
    // no-op facades; the desktop web-view windows service is not offered.
    static std::vector<PlatformServiceInfo> const table = [] {
        std::vector<PlatformServiceInfo> rows;
        auto row = [&](PlatformServiceKind kind, bool available, bool noOp) {
            rows.push_back({ kind, services::platformServiceKey(kind), available, noOp });
        };
        row(applicationLinks, true, false);
        row(hostedDocumentDatabase, true, true);
        row(networkConnectivity, true, false);
        row(desktopWebViewWindows, false, false);
        row(deviceInformation, true, false);
        row(filePicker, true, false);
        row(hostedAnalytics, true, true);
        row(hostedAppServicesCore, true, true);
        row(hostedPushMessaging, true, true);
        row(hostedCloudStorage, true, true);
        row(embeddedWebView, true, false);
        row(textRecognition, true, false);
        row(secureStorage, true, false);
        row(webAuthenticationSession, true, false);
        row(engineContextAccess, true, false);
        row(packageInformation, true, false);
        row(pdfRendering, true, false);
        row(richTextEditorBridge, true, false);
        row(screenInformation, true, false);
        row(preferencesStore, true, false);
        row(sqliteDatabase, true, false);
        row(nativeExtensions, true, false);
        row(urlLauncher, true, false);
        row(desktopWindowManager, true, false);
        row(windowToFront, true, false);
        return rows;
    }();
    return table;
}

PlatformServices::PlatformServices()
    : m_registry(std::make_shared<services::PlatformServiceRegistry>())
{
}

QStringList PlatformServices::registerAll(Registrar const& registrar)
{
    using Registry = services::PlatformServiceRegistry;
    QStringList keys;
    for (PlatformServiceInfo const& info : platformServiceTable()) {
        if (registrar)
            registrar(info);
        if (!m_registry->isRegistered(info.kind)) {
            m_registry->add(
                { info.kind, info.available ? Registry::Availability::available : Registry::Availability::unavailable,
                    info.noOp ? Registry::Behaviour::noOp : Registry::Behaviour::working,
                    info.available ? serviceObject(info.kind) : nullptr });
        }
        keys.append(info.key);
    }
    return keys;
}

bool PlatformServices::isRegistered(PlatformServiceKind kind) const { return m_registry->isRegistered(kind); }

std::expected<void, QString> PlatformServices::require(PlatformServiceKind kind) const
{
    return m_registry->require(kind);
}

}
