#pragma once

// The byte stream the HTTP parser reads requests from and writes responses to, over one
// accepted loopback connection. Writes never raise SIGPIPE, and every wait is a poll that
// ends when the socket is shut down, so stopping the server can interrupt any connection.

#include <httplib.h>

#include <chrono>
#include <vector>

namespace tessarin::test_support {

class SocketStream final : public httplib::Stream {
public:
    SocketStream(int socket, std::chrono::milliseconds read_timeout, std::chrono::milliseconds write_timeout);

    // Waits without limit until the peer sends the next request, hangs up or the socket is
    // shut down; false when no request can follow.
    bool wait_for_request();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(char const* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

private:
    bool poll_for(short events, std::chrono::milliseconds timeout) const;

    int m_socket;
    std::chrono::milliseconds m_read_timeout;
    std::chrono::milliseconds m_write_timeout;
    // The parser reads request lines a byte at a time, so reads go through a buffer.
    std::vector<char> m_buffer;
    std::size_t m_buffer_begin = 0;
    std::size_t m_buffer_end = 0;
};

} // namespace tessarin::test_support
