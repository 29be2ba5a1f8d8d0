#include "tests/support/tests/raw_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessarin::test_support {

RawClient::RawClient(int port)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

RawClient::~RawClient()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool RawClient::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        auto const sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::optional<std::string> RawClient::read_some(std::chrono::milliseconds timeout)
{
    pollfd entry { m_socket, POLLIN, 0 };
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0)
        return std::nullopt;
    char buffer[64 * 1024];
    auto const got = ::recv(m_socket, buffer, sizeof buffer, 0);
    if (got <= 0)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(got));
}

std::optional<std::string> RawClient::read_until(std::string_view text, std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    std::string all;
    while (all.find(text) == std::string::npos) {
        auto const left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto const more = read_some(std::max(left, std::chrono::milliseconds(0)));
        if (!more || more->empty())
            return std::nullopt;
        all += *more;
    }
    return all;
}

std::optional<std::string> RawClient::read_to_close(std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    std::string all;
    while (true) {
        auto const left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto const more = read_some(std::max(left, std::chrono::milliseconds(0)));
        if (!more)
            return std::nullopt;
        if (more->empty())
            return all;
        all += *more;
    }
}

std::string RawResponse::header(std::string_view name) const
{
    auto lower = [](std::string_view text) {
        std::string out(text);
        std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    auto const wanted = lower(name) + ":";
    std::size_t line_start = head.find("\r\n");
    while (line_start != std::string::npos) {
        line_start += 2;
        auto const line_end = head.find("\r\n", line_start);
        auto const line
            = head.substr(line_start, line_end == std::string::npos ? std::string::npos : line_end - line_start);
        if (lower(line).starts_with(wanted)) {
            auto value = line.substr(wanted.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
        line_start = line_end;
    }
    return {};
}

RawResponse split_response(std::string const& bytes)
{
    RawResponse response;
    auto const end = bytes.find("\r\n\r\n");
    if (end == std::string::npos || !bytes.starts_with("HTTP/1.1 "))
        return response;
    response.head = bytes.substr(0, end);
    response.body = bytes.substr(end + 4);
    response.status = std::stoi(bytes.substr(9, 3));
    return response;
}

Dechunked dechunk(std::string_view body)
{
    Dechunked out;
    while (true) {
        auto const line_end = body.find("\r\n");
        if (line_end == std::string_view::npos)
            return out;
        auto const size = std::stoul(std::string(body.substr(0, line_end)), nullptr, 16);
        body.remove_prefix(line_end + 2);
        if (size == 0) {
            out.complete = body.starts_with("\r\n");
            return out;
        }
        if (body.size() < size + 2)
            return out;
        out.payload.append(body.substr(0, size));
        body.remove_prefix(size + 2);
    }
}

} // namespace tessarin::test_support
