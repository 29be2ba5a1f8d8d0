#pragma once
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <vector>

namespace tessarin::host {

// The kinds of platform service the App reaches, in the fixed order in which the host
// registers them. Each registers once, before the App sends its first call.
enum class PlatformServiceKind {
    applicationLinks,
    hostedDocumentDatabase,
    networkConnectivity,
    desktopWebViewWindows,
    deviceInformation,
    filePicker,
    hostedAnalytics,
    hostedAppServicesCore,
    hostedPushMessaging,
    hostedCloudStorage,
    embeddedWebView,
    textRecognition,
    secureStorage,
    webAuthenticationSession,
    engineContextAccess,
    packageInformation,
    pdfRendering,
    richTextEditorBridge,
    screenInformation,
    preferencesStore,
    sqliteDatabase,
    nativeExtensions,
    urlLauncher,
    desktopWindowManager,
    windowToFront,
};

struct PlatformServiceInfo {
    PlatformServiceKind kind;
    QString key;         // the registration key
    bool available;      // false: a facade that refuses every call with a clear error
    bool noOp;           // true: present but does nothing here (the hosted app-services suite)
};

// The 25 services in registration order, as the Linux host provides them.
std::vector<PlatformServiceInfo> const& platformServiceTable();

// One aggregate of every registered service. The App asks it for a service by kind; a
// service this system lacks answers an error naming it instead of a null object.
class PlatformServices {
public:
    using Registrar = std::function<void(PlatformServiceInfo const&)>;

    // Registers every service in table order, calling the registrar for each, and returns
    // the keys in the order they were registered.
    QStringList registerAll(Registrar const& registrar = {});
    bool isRegistered(PlatformServiceKind kind) const;

    // Succeeds for a registered, available service; otherwise the error text the caller
    // shows or logs.
    std::expected<void, QString> require(PlatformServiceKind kind) const;

private:
    std::vector<PlatformServiceKind> m_registered;
};

}
