#include "tests/support/socket_stream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace tessarin::test_support {

namespace {

    void describe_address(sockaddr_storage const& address, std::string& ip, int& port)
    {
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            auto const& v4 = reinterpret_cast<sockaddr_in const&>(address);
            inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            auto const& v6 = reinterpret_cast<sockaddr_in6 const&>(address);
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

} // namespace

SocketStream::SocketStream(int socket, std::chrono::milliseconds read_timeout, std::chrono::milliseconds write_timeout)
    : m_socket(socket)
    , m_read_timeout(read_timeout)
    , m_write_timeout(write_timeout)
    , m_buffer(16 * 1024)
{
}

bool SocketStream::poll_for(short events, std::chrono::milliseconds timeout) const
{
    pollfd entry { m_socket, events, 0 };
    while (true) {
        int const ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A hang-up or an error counts as ready: the read or write that follows reports it.
        return ready > 0;
    }
}

bool SocketStream::wait_for_request()
{
    if (m_buffer_begin < m_buffer_end)
        return true;
    if (!poll_for(POLLIN, std::chrono::milliseconds(-1)))
        return false;
    // Peek so a closed or shut-down connection ends here instead of in the parser.
    char byte = 0;
    ssize_t got;
    do
        got = ::recv(m_socket, &byte, 1, MSG_PEEK);
    while (got < 0 && errno == EINTR);
    return got > 0;
}

bool SocketStream::is_readable() const { return m_buffer_begin < m_buffer_end || poll_for(POLLIN, m_read_timeout); }

bool SocketStream::is_writable() const { return poll_for(POLLOUT, m_write_timeout); }

ssize_t SocketStream::read(char* ptr, size_t size)
{
    if (m_buffer_begin == m_buffer_end) {
        if (!is_readable())
            return -1;
        ssize_t got;
        do
            got = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return got;
        m_buffer_begin = 0;
        m_buffer_end = static_cast<std::size_t>(got);
    }
    auto const count = std::min(size, m_buffer_end - m_buffer_begin);
    std::memcpy(ptr, m_buffer.data() + m_buffer_begin, count);
    m_buffer_begin += count;
    return static_cast<ssize_t>(count);
}

ssize_t SocketStream::write(char const* ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t sent;
    do
        sent = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe_address(address, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe_address(address, ip, port);
}

socket_t SocketStream::socket() const { return m_socket; }

} // namespace tessarin::test_support
