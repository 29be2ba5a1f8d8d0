#pragma once

// The platform services the host registers for the App, and the one registry through which
// the App reaches them.
//
// Offers:
//   PlatformServiceKind, platformServiceKey: the kinds, in the fixed order of registration
//   PlatformService and the service interfaces the host implements (PackageInformation)
//   PlatformServiceRegistry: what the host registered, asked by kind
//   platformServicesProvider: the registry of the running process (start-up overrides it
//     with the host's; without the override it is empty and every request says so)

#include "app/platform/state/state.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <vector>

namespace tessarin::services {

// The kinds of platform service, in the order in which the host registers them.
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
inline constexpr int kPlatformServiceKindCount = 25;

// The registration key of a kind ("package_information").
QString platformServiceKey(PlatformServiceKind kind);

// A service object the host implements. Kinds whose work the App does with Qt directly are
// registered without one.
class PlatformService {
public:
    virtual ~PlatformService() = default;
};

// The application package: its names and version.
class PackageInformation : public PlatformService {
public:
    virtual QString appName() const = 0;
    virtual QString packageName() const = 0;
    virtual QString version() const = 0;
};

class PlatformServiceRegistry {
public:
    enum class Availability { available, unavailable };
    enum class Behaviour { working, noOp };

    struct Registration {
        PlatformServiceKind kind;
        Availability availability = Availability::available;
        // Present but doing nothing here (the hosted app-services suite).
        Behaviour behaviour = Behaviour::working;
        std::shared_ptr<PlatformService> service;
    };

    // Registers a kind; registering a kind again replaces its entry in place.
    void add(Registration registration);
    bool isRegistered(PlatformServiceKind kind) const;
    // The keys of the registered kinds, in registration order.
    QStringList keys() const;

    // Succeeds for a registered, available kind; otherwise the error text the caller shows
    // or logs.
    std::expected<void, QString> require(PlatformServiceKind kind) const;

    // The service object of a registered, available kind, as the interface the caller
    // expects; an error text when it is missing or has another interface.
    template <typename Service> std::expected<std::shared_ptr<Service>, QString> service(PlatformServiceKind kind) const
    {
        auto const object = serviceObject(kind);
        if (!object)
            return std::unexpected(object.error());
        auto typed = std::dynamic_pointer_cast<Service>(*object);
        if (!typed)
            return std::unexpected(wrongInterfaceText(kind));
        return typed;
    }

private:
    std::expected<std::shared_ptr<PlatformService>, QString> serviceObject(PlatformServiceKind kind) const;
    static QString wrongInterfaceText(PlatformServiceKind kind);
    Registration const* find(PlatformServiceKind kind) const;

    std::vector<Registration> m_registrations;
};

extern const state::Provider<std::shared_ptr<PlatformServiceRegistry const>> platformServicesProvider;

}
