#include "app/platform/services/platform_services.h"

#include <algorithm>
#include <array>

namespace tessarin::services {

QString platformServiceKey(PlatformServiceKind kind)
{
    static std::array<char const*, kPlatformServiceKindCount> const keys {
        "application_links",
        "hosted_document_database",
        "network_connectivity",
        "desktop_web_view_windows",
        "device_information",
        "file_picker",
        "hosted_analytics",
        "hosted_app_services_core",
        "hosted_push_messaging",
        "hosted_cloud_storage",
        "embedded_web_view",
        "text_recognition",
        "secure_storage",
        "web_authentication_session",
        "engine_context_access",
        "package_information",
        "pdf_rendering",
        "rich_text_editor_bridge",
        "screen_information",
        "preferences_store",
        "sqlite_database",
        "native_extensions",
        "url_launcher",
        "desktop_window_manager",
        "window_to_front",
    };
    auto const index = static_cast<std::size_t>(kind);
    return index < keys.size() ? QString::fromLatin1(keys[index]) : QStringLiteral("unknown");
}

void PlatformServiceRegistry::add(Registration registration)
{
    auto const it = std::find_if(m_registrations.begin(), m_registrations.end(),
        [&](Registration const& r) { return r.kind == registration.kind; });
    if (it != m_registrations.end())
        *it = std::move(registration);
    else
        m_registrations.push_back(std::move(registration));
}

PlatformServiceRegistry::Registration const* PlatformServiceRegistry::find(PlatformServiceKind kind) const
{
    auto const it = std::find_if(
        m_registrations.begin(), m_registrations.end(), [kind](Registration const& r) { return r.kind == kind; });
    return it != m_registrations.end() ? &*it : nullptr;
}

bool PlatformServiceRegistry::isRegistered(PlatformServiceKind kind) const { return find(kind) != nullptr; }

QStringList PlatformServiceRegistry::keys() const
{
    QStringList keys;
    for (Registration const& registration : m_registrations)
        keys.append(platformServiceKey(registration.kind));
    return keys;
}

std::expected<void, QString> PlatformServiceRegistry::require(PlatformServiceKind kind) const
{
    Registration const* registration = find(kind);
    QString const key = platformServiceKey(kind);
    if (!registration)
        return std::unexpected(QStringLiteral("Platform service \"%1\" is not registered").arg(key));
    if (registration->availability == Availability::unavailable)
        return std::unexpected(QStringLiteral("Platform service \"%1\" is not available on this system").arg(key));
    return {};
}

std::expected<std::shared_ptr<PlatformService>, QString> PlatformServiceRegistry::serviceObject(
    PlatformServiceKind kind) const
{
    if (auto const usable = require(kind); !usable)
        return std::unexpected(usable.error());
    Registration const* registration = find(kind);
    if (!registration->service)
        return std::unexpected(QStringLiteral("Platform service \"%1\" has no service object in this build")
                                   .arg(platformServiceKey(kind)));
    return registration->service;
}

QString PlatformServiceRegistry::wrongInterfaceText(PlatformServiceKind kind)
{
    return QStringLiteral("Platform service \"%1\" offers another interface than the one asked for")
        .arg(platformServiceKey(kind));
}

// Without the host's registry (tests, tools) nothing is registered, and every request says so.
const state::Provider<std::shared_ptr<PlatformServiceRegistry const>> platformServicesProvider(
    QStringLiteral("platformServicesProvider"),
    [](state::Ref&) { return std::make_shared<PlatformServiceRegistry const>(); }, state::Lifetime::KeepAlive);

}
