#pragma once

// A bare TCP client for the test server's own tests: it sends bytes as given and reads what
// arrives, one read at a time, so a test sees how the server cut and paced its response.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin::test_support {

class RawClient {
public:
    explicit RawClient(int port);
    ~RawClient();
    RawClient(RawClient const&) = delete;
    RawClient& operator=(RawClient const&) = delete;

    bool connected() const { return m_socket >= 0; }
    bool send(std::string_view bytes);

    // One read: the bytes it returned, "" when the server closed the connection, nothing when
    // no byte came within `timeout`.
    std::optional<std::string> read_some(std::chrono::milliseconds timeout);
    // Reads until `text` has arrived; everything read so far, or nothing on timeout or close.
    std::optional<std::string> read_until(std::string_view text, std::chrono::milliseconds timeout);
    // Reads until the server closes the connection; nothing when it stays open past `timeout`.
    std::optional<std::string> read_to_close(std::chrono::milliseconds timeout);

private:
    int m_socket = -1;
};

// A response cut into its parts; the body is still in its transfer framing.
struct RawResponse {
    int status = 0;
    std::string head; // the status line and the headers
    std::string body;
    std::string header(std::string_view name) const;
};

// Splits a response at the blank line; status 0 when there is none.
RawResponse split_response(std::string const& bytes);

struct Dechunked {
    std::string payload;
    bool complete = false; // the terminating zero-length chunk arrived
};
Dechunked dechunk(std::string_view body);

} // namespace tessarin::test_support
