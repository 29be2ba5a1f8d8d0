// The scripted responses, the stall gate and the request record of the loopback test server.

#include "tests/support/test_server.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tessarin::test_support {

Gate::Gate()
    : m_state(std::make_shared<State>())
{
}

void Gate::open()
{
    std::lock_guard lock(m_state->mutex);
    m_state->open = true;
    m_state->changed.notify_all();
}

bool Gate::is_open() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->open;
}

bool Gate::wait_reached(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, timeout, [&] { return m_state->reached >= count; });
}

std::size_t Gate::reached_count() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->reached;
}

bool Gate::pass(std::stop_token stop) const
{
    std::unique_lock lock(m_state->mutex);
    ++m_state->reached;
    m_state->changed.notify_all();
    return m_state->changed.wait(lock, stop, [&] { return m_state->open; });
}

Feed::Feed()
    : m_state(std::make_shared<State>())
{
}

bool Feed::push(std::string bytes)
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->closed)
        return false;
    m_state->queued.push_back(std::move(bytes));
    m_state->changed.notify_all();
    return true;
}

void Feed::close() { end(); }

bool Feed::is_open() const
{
    std::lock_guard lock(m_state->mutex);
    return !m_state->closed;
}

std::optional<std::string> Feed::next(std::stop_token stop) const
{
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, stop, [&] { return m_state->closed || !m_state->queued.empty(); });
    if (m_state->queued.empty() || stop.stop_requested())
        return std::nullopt;
    std::string bytes = std::move(m_state->queued.front());
    m_state->queued.erase(m_state->queued.begin());
    return bytes;
}

void Feed::end() const
{
    std::lock_guard lock(m_state->mutex);
    m_state->closed = true;
    m_state->changed.notify_all();
}

Response Response::fixed(int status, std::string body, std::string content_type)
{
    Response response;
    response.status = status;
    response.content_type = std::move(content_type);
    if (!body.empty())
        response.pieces.push_back(std::move(body));
    return response;
}

Response Response::json(int status, std::string body) { return fixed(status, std::move(body), "application/json"); }

Response Response::sse(std::vector<std::string> pieces)
{
    Response response;
    response.content_type = "text/event-stream";
    response.framing = Framing::Chunked;
    response.pieces = std::move(pieces);
    return response;
}

Response Response::redirect(int status, std::string location)
{
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        throw std::invalid_argument("a redirect needs status 301, 302, 303, 307 or 308");
    Response response;
    response.status = status;
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

static bool same_name(std::string_view a, std::string_view b)
{
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

Response& Response::header(std::string name, std::string value)
{
    if (same_name(name, "Content-Type"))
        content_type = std::move(value);
    else
        headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

Response& Response::delay_headers(std::chrono::milliseconds delay)
{
    headers_delay = delay;
    return *this;
}

Response& Response::delay_pieces(std::chrono::milliseconds delay)
{
    pieces_delay = delay;
    return *this;
}

Response& Response::idle_comments(std::size_t count, std::chrono::milliseconds interval)
{
    idle_count = count;
    idle_interval = interval;
    return *this;
}

Response& Response::stall(Gate gate, std::size_t after_pieces)
{
    stall_gate = std::move(gate);
    stall_after = after_pieces;
    return *this;
}

Response& Response::close_after(std::size_t body_bytes)
{
    close_after_bytes = body_bytes;
    return *this;
}

Response& Response::live(Feed live_feed)
{
    feed = std::move(live_feed);
    framing = Framing::Chunked;
    return *this;
}

std::string Response::body() const
{
    std::string text;
    for (std::size_t i = 0; i < idle_count; ++i)
        text += idle_line;
    for (auto const& piece : pieces)
        text += piece;
    return text;
}

std::vector<std::string> split_at(std::string_view text, std::vector<std::size_t> const& offsets)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (auto offset : offsets) {
        if (offset < from || offset > text.size())
            throw std::invalid_argument("split offsets must ascend and stay within the text");
        if (offset > from)
            pieces.emplace_back(text.substr(from, offset - from));
        from = offset;
    }
    if (from < text.size())
        pieces.emplace_back(text.substr(from));
    return pieces;
}

std::string RecordedRequest::header(std::string_view name) const
{
    for (auto const& [key, value] : headers) {
        if (same_name(key, name))
            return value;
    }
    return {};
}

bool RecordedRequest::has_header(std::string_view name) const
{
    return std::ranges::any_of(headers, [&](auto const& entry) { return same_name(entry.first, name); });
}

} // namespace tessarin::test_support
