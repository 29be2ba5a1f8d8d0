#pragma once
// Test helpers: a reply function that records every reply by port, and a way to post a
// call with arbitrary argument bytes.

#include "engine/bridge/buffers.h"
#include "engine/bridge/dispatcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace vellomar::bridge::testing {

class ReplyCollector {
public:
    static ReplyCollector& instance()
    {
        static ReplyCollector* collector = new ReplyCollector;
        return *collector;
    }

    static int32_t post(int64_t port, uint8_t const* message, int32_t length)
    {
        auto& self = instance();
        {
            std::lock_guard lock(self.m_mutex);
            self.m_replies[port].emplace_back(message, message + length);
        }
        self.m_arrived.notify_all();
        return 1;
    }

    int64_t new_port() { return m_next_port.fetch_add(1); }

    // The first reply of a port, waiting for it at most `timeout`.
    std::optional<std::vector<uint8_t>> wait(int64_t port, std::chrono::seconds timeout = std::chrono::seconds(30))
    {
        std::unique_lock lock(m_mutex);
        if (!m_arrived.wait_for(lock, timeout, [&] { return m_replies.contains(port); }))
            return std::nullopt;
        return m_replies[port].front();
    }

    // Waits until `count` ports of [first, first + count) have replies.
    bool wait_all(int64_t first, int64_t count, std::chrono::seconds timeout = std::chrono::seconds(60))
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, timeout, [&] {
            for (int64_t port = first; port < first + count; ++port) {
                if (!m_replies.contains(port))
                    return false;
            }
            return true;
        });
    }

    size_t reply_count(int64_t port)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_replies.find(port);
        return it == m_replies.end() ? 0 : it->second.size();
    }

    // Reserves a block of consecutive ports.
    int64_t new_ports(int64_t count) { return m_next_port.fetch_add(count); }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<int64_t, std::vector<std::vector<uint8_t>>> m_replies;
    std::atomic<int64_t> m_next_port { 1 };
};

// Posts a call whose argument buffer holds `data`, the way the application does: the
// buffer comes from the engine's allocator and passes to the dispatcher.
inline void post_call(int32_t id, int64_t port, std::vector<uint8_t> const& data)
{
    auto const length = static_cast<int32_t>(data.size());
    uint8_t* buffer = bytes_new(length);
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    call_dispatcher(id, port, buffer, length, length);
}

inline std::optional<std::vector<uint8_t>> call_and_wait(int32_t id, std::vector<uint8_t> const& data)
{
    auto& collector = ReplyCollector::instance();
    set_post_reply(&ReplyCollector::post);
    int64_t const port = collector.new_port();
    post_call(id, port, data);
    return collector.wait(port);
}

// The code byte and the text that follows it in an error or fault reply.
struct TextReply {
    uint8_t code = 255;
    std::string text;
};

inline TextReply text_reply(std::vector<uint8_t> const& reply)
{
    TextReply out;
    if (reply.empty())
        return out;
    out.code = reply[0];
    WireReader reader(std::span<uint8_t const>(reply).subspan(1));
    if (auto text = reader.text())
        out.text = *text;
    return out;
}

}
