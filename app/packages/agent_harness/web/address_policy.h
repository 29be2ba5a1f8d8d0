#pragma once

// Which hosts a fetch on the model's behalf may reach. A page can steer the model into
// asking for addresses on this machine or its networks (cloud metadata services, routers,
// local admin pages), so loopback, private, link-local, unique-local, multicast and
// unspecified addresses are refused, IPv4-mapped IPv6 forms included, after the name is
// resolved and again at every redirect. Tests reach their loopback servers by switching the
// loopback part off explicitly; nothing a model sends can do that.

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <optional>

namespace tessarin::agent_harness {

enum class LoopbackAccess { refused, allowed };

struct AddressPolicy {
    LoopbackAccess loopback = LoopbackAccess::refused;
};

bool isRefusedAddress(QHostAddress const& address, AddressPolicy policy);

inline QString const refusedAddressText
    = QStringLiteral("Refused to fetch URL: it points to a local or private network address");

// Resolves the URL's host and checks every address it has. Gives the refusal text when any
// is refused, the resolver's text when the name does not resolve, nothing when it may be
// fetched.
QCoro::Task<std::optional<QString>> checkFetchAddress(QUrl url, AddressPolicy policy);

} // namespace tessarin::agent_harness
