#include "engine/bridge/dispatcher.h"

#include "engine/base/limits.h"
#include "engine/base/log.h"
#include "engine/base/worker_pool.h"
#include "engine/bridge/buffers.h"

#include <atomic>
#include <fmt/core.h>
#include <limits>
#include <new>
#include <span>

namespace vellomar::bridge {

namespace {

    std::atomic<PostReply> g_post_reply { nullptr };

    auto const& log()
    {
        static auto logger = base::logger("vellomar::bridge");
        return logger;
    }

    // Fault texts come from exception messages, which may quote the bytes of a document;
    // the application refuses replies with malformed UTF-8, so such bytes become U+FFFD.
    std::string readable_text(std::string_view text)
    {
        if (is_valid_utf8(text))
            return std::string(text);
        std::string out;
        for (size_t i = 0; i < text.size();) {
            size_t length = 1;
            auto const c = static_cast<unsigned char>(text[i]);
            if (c >= 0xF0)
                length = 4;
            else if (c >= 0xE0)
                length = 3;
            else if (c >= 0xC0)
                length = 2;
            if (c >= 0x80 && (i + length > text.size() || !is_valid_utf8(text.substr(i, length)))) {
                out += "\xEF\xBF\xBD";
                ++i;
                continue;
            }
            out.append(text.substr(i, length));
            i += length;
        }
        return out;
    }

    std::vector<uint8_t> text_reply(uint8_t code, std::string_view text)
    {
        // A text longer than the count can say is cut; error and fault texts are short.
        auto const max = static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 16;
        if (text.size() > max)
            text = text.substr(0, max);
        WireWriter writer;
        writer.u8(code);
        (void)writer.text(text);
        return writer.take();
    }

    // Posts one reply; a port that no longer accepts messages only costs a warning.
    void post(int64_t port, std::vector<uint8_t> const& message) noexcept
    {
        auto const post_reply = g_post_reply.load(std::memory_order_acquire);
        try {
            if (post_reply == nullptr) {
                log()->warn("no reply function is registered; the reply to port {} is dropped", port);
                return;
            }
            if (post_reply(port, message.data(), static_cast<int32_t>(message.size())) == 0)
                log()->warn("port {} no longer accepts messages; its reply is dropped", port);
        } catch (...) {
            // Logging itself failed (out of memory); nothing more can be done for this reply.
        }
    }

    // The last resort when even a fault reply cannot be built: the fixed code-3 message.
    void post_fixed_fault(int64_t port) noexcept
    {
        static std::vector<uint8_t> const fixed = text_reply(kReplyFault, kUnknownFaultText);
        post(port, fixed);
    }

    struct OwnedBuffer {
        uint8_t* bytes;
        int32_t length;
        ~OwnedBuffer() { bytes_free(bytes, length); }
    };

    std::string malformed_frame_text(uint8_t const* buffer, int32_t buffer_length, int32_t data_length)
    {
        if (buffer == nullptr && buffer_length > 0)
            return "malformed argument buffer: no buffer for a nonzero length";
        return fmt::format(
            "malformed argument buffer: data length {} with a buffer of {} bytes", data_length, buffer_length);
    }

}

bool set_post_reply(PostReply post_reply)
{
    if (post_reply == nullptr)
        return false;
    g_post_reply.store(post_reply, std::memory_order_release);
    return true;
}

std::vector<uint8_t> error_reply(std::string_view text) { return text_reply(kReplyError, text); }

std::vector<uint8_t> fault_reply(std::string_view text)
{
    if (text.empty())
        text = kUnknownFaultText;
    return text_reply(kReplyFault, readable_text(text));
}

std::expected<std::vector<uint8_t>, std::string> ok_reply(ResultType type, WireResult const& result)
{
    WireWriter writer;
    writer.u8(kReplyOk);
    bool matches = false;
    std::expected<void, WireError> written;
    switch (type) {
    case ResultType::Nothing:
        matches = std::holds_alternative<std::monostate>(result);
        break;
    case ResultType::U64:
        if ((matches = std::holds_alternative<uint64_t>(result)))
            writer.u64(std::get<uint64_t>(result));
        break;
    case ResultType::U32:
        if ((matches = std::holds_alternative<uint32_t>(result)))
            writer.u32(std::get<uint32_t>(result));
        break;
    case ResultType::Text:
        if ((matches = std::holds_alternative<std::string>(result)))
            written = writer.text(std::get<std::string>(result));
        break;
    case ResultType::Bytes:
        if ((matches = std::holds_alternative<std::vector<uint8_t>>(result)))
            written = writer.bytes(std::get<std::vector<uint8_t>>(result));
        break;
    }
    if (!matches)
        return std::unexpected(std::string("the function's result has another type than it declares"));
    if (!written)
        return std::unexpected(std::string("the function's result is too long for the bridge"));
    return writer.take();
}

std::vector<uint8_t> run_function(FunctionEntry const& entry, CallArgs const& args) noexcept
{
    try {
        if (!entry.handler)
            return error_reply(not_available_text(entry));
        auto outcome = entry.handler(args);
        if (!outcome)
            return error_reply(outcome.error());
        auto reply = ok_reply(entry.result, *outcome);
        if (!reply)
            return fault_reply(reply.error());
        return std::move(*reply);
    } catch (std::bad_alloc const&) {
        // Running out of memory is the call's error, not a fault of the engine.
        try {
            return error_reply(base::limits::kOutOfMemoryText);
        } catch (...) {
        }
    } catch (std::exception const& fault) {
        try {
            log()->error("{}::{} failed: {}", entry.module, entry.name, fault.what());
            return fault_reply(fault.what());
        } catch (...) {
        }
    } catch (...) {
    }
    try {
        return fault_reply({});
    } catch (...) {
        return {};
    }
}

void call_dispatcher(
    int32_t function_id, int64_t port, uint8_t* buffer, int32_t buffer_length, int32_t data_length) noexcept
{
    OwnedBuffer owned { buffer, buffer_length };
    try {
        auto entry = find_function(function_id);
        if (!entry) {
            post(port, error_reply(fmt::format("unknown engine function id {}", function_id)));
            return;
        }
        if (buffer_length < 0 || data_length < 0 || data_length > buffer_length
            || (buffer == nullptr && buffer_length > 0)) {
            post(port, fault_reply(malformed_frame_text(buffer, buffer_length, data_length)));
            return;
        }
        std::span<uint8_t const> data;
        if (buffer != nullptr)
            data = std::span<uint8_t const>(buffer, static_cast<size_t>(data_length));
        auto values = decode_values(data, entry->args);
        if (!values) {
            post(port, fault_reply(values.error().message()));
            return;
        }
        // The arguments are copied out, so the buffer goes back now rather than when the
        // function has run.
        bytes_free(owned.bytes, owned.length);
        owned.bytes = nullptr;

        base::WorkerPool::shared().submit([entry = std::move(entry), args = CallArgs(std::move(*values)), port] {
            auto reply = run_function(*entry, args);
            if (reply.empty())
                post_fixed_fault(port);
            else
                post(port, reply);
        });
    } catch (std::bad_alloc const&) {
        try {
            post(port, error_reply(base::limits::kOutOfMemoryText));
        } catch (...) {
            post_fixed_fault(port);
        }
    } catch (std::exception const& fault) {
        try {
            post(port, fault_reply(fault.what()));
        } catch (...) {
            post_fixed_fault(port);
        }
    } catch (...) {
        post_fixed_fault(port);
    }
}

std::vector<uint8_t> call_sync(int32_t function_id, uint8_t* buffer, int32_t buffer_length) noexcept
{
    OwnedBuffer owned { buffer, buffer_length };
    try {
        return error_reply(
            fmt::format("function id {}: no function is offered through the synchronous dispatcher", function_id));
    } catch (...) {
        return {};
    }
}

bool shutdown(std::chrono::milliseconds timeout) noexcept
{
    if (!base::WorkerPool::exists())
        return true;
    try {
        return base::WorkerPool::shared().drain(timeout);
    } catch (...) {
        return false;
    }
}

}
