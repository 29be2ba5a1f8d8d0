#pragma once
// The host's side of the platform services: which kinds this Linux host registers, in
// their fixed order, whether each is available here, and the service objects it
// implements itself. The filled registry is handed to the App's entry.

#include "app/platform/services/platform_services.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <vector>

namespace tessarin::host {

using services::PlatformServiceKind;

struct PlatformServiceInfo {
    PlatformServiceKind kind;
    QString key; // the registration key
    bool available; // false: a facade that refuses every call with a clear error
    bool noOp; // true: present but does nothing here (the hosted app-services suite)
};

// The 25 services in registration order, as the Linux host provides them.
std::vector<PlatformServiceInfo> const& platformServiceTable();

// Registers every service, once, before the App sends its first call, and keeps the
// registry the App asks by kind; a service this system lacks answers an error naming it
// instead of a null object.
class PlatformServices {
public:
    using Registrar = std::function<void(PlatformServiceInfo const&)>;

    PlatformServices();

    // Registers every service in table order, calling the registrar for each, and returns
    // the keys in the order they were registered.
    QStringList registerAll(Registrar const& registrar = {});
    bool isRegistered(PlatformServiceKind kind) const;

    // Succeeds for a registered, available service; otherwise the error text the caller
    // shows or logs.
    std::expected<void, QString> require(PlatformServiceKind kind) const;

    // What the App reaches the services through.
    std::shared_ptr<services::PlatformServiceRegistry const> registry() const { return m_registry; }

private:
    std::shared_ptr<services::PlatformServiceRegistry> m_registry;
};

}
