#include "host/services/platform_services.h"

#include <algorithm>

namespace tessarin::host {

std::vector<PlatformServiceInfo> const& platformServiceTable()
{
    using enum PlatformServiceKind;
    // Availability on Linux: the hosted app-services suite has no counterpart and runs as
    // no-op facades; the desktop web-view windows service is not offered.
    static std::vector<PlatformServiceInfo> const table {
        { applicationLinks, QStringLiteral("application_links"), true, false },
        { hostedDocumentDatabase, QStringLiteral("hosted_document_database"), true, true },
        { networkConnectivity, QStringLiteral("network_connectivity"), true, false },
        { desktopWebViewWindows, QStringLiteral("desktop_web_view_windows"), false, false },
        { deviceInformation, QStringLiteral("device_information"), true, false },
        { filePicker, QStringLiteral("file_picker"), true, false },
        { hostedAnalytics, QStringLiteral("hosted_analytics"), true, true },
        { hostedAppServicesCore, QStringLiteral("hosted_app_services_core"), true, true },
        { hostedPushMessaging, QStringLiteral("hosted_push_messaging"), true, true },
        { hostedCloudStorage, QStringLiteral("hosted_cloud_storage"), true, true },
        { embeddedWebView, QStringLiteral("embedded_web_view"), true, false },
        { textRecognition, QStringLiteral("text_recognition"), true, false },
        { secureStorage, QStringLiteral("secure_storage"), true, false },
        { webAuthenticationSession, QStringLiteral("web_authentication_session"), true, false },
        { engineContextAccess, QStringLiteral("engine_context_access"), true, false },
        { packageInformation, QStringLiteral("package_information"), true, false },
        { pdfRendering, QStringLiteral("pdf_rendering"), true, false },
        { richTextEditorBridge, QStringLiteral("rich_text_editor_bridge"), true, false },
        { screenInformation, QStringLiteral("screen_information"), true, false },
        { preferencesStore, QStringLiteral("preferences_store"), true, false },
        { sqliteDatabase, QStringLiteral("sqlite_database"), true, false },
        { nativeExtensions, QStringLiteral("native_extensions"), true, false },
        { urlLauncher, QStringLiteral("url_launcher"), true, false },
        { desktopWindowManager, QStringLiteral("desktop_window_manager"), true, false },
        { windowToFront, QStringLiteral("window_to_front"), true, false },
    };
    return table;
}

QStringList PlatformServices::registerAll(Registrar const& registrar)
{
    QStringList keys;
    for (PlatformServiceInfo const& info : platformServiceTable()) {
        if (registrar)
            registrar(info);
        if (!isRegistered(info.kind))
            m_registered.push_back(info.kind);
        keys.append(info.key);
    }
    return keys;
}

bool PlatformServices::isRegistered(PlatformServiceKind kind) const
{
    return std::find(m_registered.begin(), m_registered.end(), kind) != m_registered.end();
}

std::expected<void, QString> PlatformServices::require(PlatformServiceKind kind) const
{
    auto const& table = platformServiceTable();
    auto const it = std::find_if(table.begin(), table.end(), [kind](auto const& i) { return i.kind == kind; });
    QString const key = it != table.end() ? it->key : QStringLiteral("unknown");
    if (!isRegistered(kind))
        return std::unexpected(QStringLiteral("Platform service \"%1\" is not registered").arg(key));
    if (!it->available)
        return std::unexpected(QStringLiteral("Platform service \"%1\" is not available on this system").arg(key));
    return {};
}

}
