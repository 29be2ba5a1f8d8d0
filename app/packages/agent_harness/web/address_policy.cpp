#include "app/packages/agent_harness/web/address_policy.h"

#include <QHostInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace tessarin::agent_harness {

namespace {

    bool isRefusedV4(quint32 a)
    {
        auto inNet = [a](quint32 net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
        return inNet(0x00000000, 8) // "this network", the unspecified address
            || inNet(0x0A000000, 8) // private
            || inNet(0x64400000, 10) // carrier-grade shared space
            || inNet(0xA9FE0000, 16) // link-local, cloud metadata
            || inNet(0xAC100000, 12) // private
            || inNet(0xC0A80000, 16) // private
            || inNet(0xC0000000, 24) // protocol assignments
            || inNet(0xC6120000, 15) // benchmarking
            || inNet(0xE0000000, 4) // multicast
            || inNet(0xF0000000, 4); // reserved and broadcast
    }

    bool isLoopbackV4(quint32 a) { return (a >> 24) == 127; }

    // The system resolver blocks, so it runs on a worker. Made outside any coroutine body:
    // g++ 12 destroys the captures of a lambda made inside one twice.
    QFuture<QHostInfo> resolveHost(QString host)
    {
        return QtConcurrent::run([host] { return QHostInfo::fromName(host); });
    }

} // namespace

bool isRefusedAddress(QHostAddress const& address, AddressPolicy policy)
{
    bool const allowLoopback = policy.loopback == LoopbackAccess::allowed;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        quint32 const a = address.toIPv4Address();
        if (isLoopbackV4(a))
            return !allowLoopback;
        return isRefusedV4(a);
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return true;
    bool mapped = false;
    quint32 const v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return isLoopbackV4(v4) ? !allowLoopback : isRefusedV4(v4);
    Q_IPV6ADDR const bytes = address.toIPv6Address();
    if (address.isLoopback())
        return !allowLoopback;
    if (address == QHostAddress(QHostAddress::AnyIPv6))
        return true;
    // IPv4-compatible (::a.b.c.d, deprecated) and NAT64 (64:ff9b::/96) forms carry an IPv4
    // address that the route may reach.
    bool compatible = true;
    for (int i = 0; i < 12; ++i)
        compatible = compatible && bytes[i] == 0;
    bool const nat64 = bytes[0] == 0x00 && bytes[1] == 0x64 && bytes[2] == 0xff && bytes[3] == 0x9b;
    if (compatible || nat64) {
        quint32 const embedded
            = quint32(bytes[12]) << 24 | quint32(bytes[13]) << 16 | quint32(bytes[14]) << 8 | bytes[15];
        return isLoopbackV4(embedded) ? !allowLoopback : isRefusedV4(embedded);
    }
    return (bytes[0] & 0xfe) == 0xfc // unique-local fc00::/7
        || (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) // link-local fe80::/10
        || (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0xc0) // site-local fec0::/10, deprecated
        || bytes[0] == 0xff; // multicast
}

QCoro::Task<std::optional<QString>> checkFetchAddress(QUrl url, AddressPolicy policy)
{
    QString const host = url.host();
    QHostAddress literal;
    if (literal.setAddress(host)) {
        if (isRefusedAddress(literal, policy))
            co_return refusedAddressText;
        co_return std::nullopt;
    }
    QFuture<QHostInfo> lookup = resolveHost(host);
    QHostInfo const info = co_await lookup;
    if (info.error() != QHostInfo::NoError)
        co_return info.errorString();
    if (info.addresses().isEmpty())
        co_return QStringLiteral("Host not found");
    for (QHostAddress const& address : info.addresses())
        if (isRefusedAddress(address, policy))
            co_return refusedAddressText;
    co_return std::nullopt;
}

} // namespace tessarin::agent_harness
