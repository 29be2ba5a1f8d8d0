// Whole calls through the dispatcher with arbitrary argument bytes for an arbitrary
// function id. The first byte picks the function: one of the table's ids, an id read
// from the next four bytes (mostly unknown ones), or an echo function of this harness
// that takes one argument of every wire type and answers them re-encoded. The second byte
// may shorten the data length below the buffer's, or claim more data than the buffer
// holds. The rest is the argument buffer.
//
// Every call must answer exactly once, with a well-formed reply: code 0 with the
// function's result, or code 1 or 3 followed by exactly one valid UTF-8 text.

#include "engine/bridge/buffers.h"
#include "engine/bridge/dispatcher.h"
#include "engine/bridge/functions.h"
#include "engine/bridge/wire.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

using namespace vellomar::bridge;

namespace {

constexpr int32_t kEchoId = 9100;

std::vector<WireType> const kEchoArgs { WireType::U64, WireType::U32, WireType::F32, WireType::Bool, WireType::Text,
    WireType::Bytes, WireType::OptionalText, WireType::TextList };

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "dispatcher fuzz: %s\n", what);
        std::abort();
    }
}

struct Replies {
    std::mutex mutex;
    std::condition_variable arrived;
    std::map<int64_t, std::vector<std::vector<uint8_t>>> by_port;
};

Replies& replies()
{
    static auto* shared = new Replies;
    return *shared;
}

int32_t collect(int64_t port, uint8_t const* message, int32_t length)
{
    require(length >= 0 && (message != nullptr || length == 0), "a reply with a malformed frame");
    auto& r = replies();
    {
        std::lock_guard lock(r.mutex);
        r.by_port[port].emplace_back(message, message + length);
    }
    r.arrived.notify_all();
    return 1;
}

FunctionOutcome echo(CallArgs const& args)
{
    WireWriter writer;
    writer.u64(args.u64(0));
    writer.u32(args.u32(1));
    writer.f32(args.f32(2));
    writer.boolean(args.boolean(3));
    (void)writer.text(args.text(4));
    (void)writer.bytes(args.bytes(5));
    (void)writer.optional_text(args.optional_text(6));
    (void)writer.text_list(args.text_list(7));
    return WireResult(writer.take());
}

std::vector<FunctionEntry> const& table()
{
    static auto const entries = [] {
        set_post_reply(&collect);
        register_function({ kEchoId, "fuzz", "echo", kEchoArgs, ResultType::Bytes, &echo });
        return function_table();
    }();
    return entries;
}

// Checks that `rest` is exactly one wire text.
void require_one_text(std::span<uint8_t const> rest)
{
    WireReader reader(rest);
    auto text = reader.text();
    require(text.has_value(), "an error reply does not carry a valid text");
    require(reader.remaining() == 0, "an error reply has bytes after its text");
}

void check_reply(FunctionEntry const* entry, std::vector<uint8_t> const& reply, std::span<uint8_t const> args)
{
    require(!reply.empty(), "an empty reply");
    std::span<uint8_t const> const rest = std::span<uint8_t const>(reply).subspan(1);
    switch (reply[0]) {
    case kReplyError:
    case kReplyFault:
        require_one_text(rest);
        return;
    case kReplyOk:
        break;
    default:
        require(false, "a reply with an unknown code");
    }
    require(entry != nullptr, "an unknown function answered success");
    WireReader reader(rest);
    switch (entry->result) {
    case ResultType::Nothing:
        break;
    case ResultType::U64:
        require(reader.u64().has_value(), "a short u64 result");
        break;
    case ResultType::U32:
        require(reader.u32().has_value(), "a short u32 result");
        break;
    case ResultType::Text:
        require(reader.text().has_value(), "a malformed text result");
        break;
    case ResultType::Bytes: {
        auto bytes = reader.bytes();
        require(bytes.has_value(), "a malformed bytes result");
        if (entry->id == kEchoId) {
            // The echo answers the canonical form of its arguments, which has the length of
            // what was sent and decodes to the same values.
            require(bytes->size() == args.size(), "the echo's arguments changed length");
            auto const sent = decode_values(args, kEchoArgs);
            auto const echoed = decode_values(*bytes, kEchoArgs);
            require(sent.has_value() && echoed.has_value(), "the echo's arguments do not decode");
            require(std::get<std::string>((*sent)[4]) == std::get<std::string>((*echoed)[4]), "the echo lost a text");
        }
        break;
    }
    }
    require(reader.remaining() == 0, "a success reply has bytes after its result");
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto const& entries = table();
    static int64_t next_port = 1;

    size_t offset = 0;
    auto next = [&]() -> uint8_t { return offset < size ? data[offset++] : 0; };
    uint8_t const pick = next();
    uint8_t const frame = next();

    int32_t id = 0;
    size_t const choice = pick % (entries.size() + 1);
    if (choice < entries.size()) {
        id = entries[choice].id;
    } else {
        uint32_t raw = 0;
        for (int i = 0; i < 4; ++i)
            raw = raw << 8 | next();
        std::memcpy(&id, &raw, sizeof id);
    }
    std::span<uint8_t const> const args(data + std::min(offset, size), size - std::min(offset, size));

    // The application allocates the buffer through the engine, which frees it.
    auto const buffer_length = static_cast<int32_t>(args.size());
    int32_t data_length = std::max(0, buffer_length - (frame & 3));
    // A data length past the buffer's end must be refused, never read.
    bool const overlong = (frame & 4) != 0;
    if (overlong)
        data_length = buffer_length + 1 + (frame >> 3);
    uint8_t* buffer = bytes_new(buffer_length);
    require(buffer != nullptr, "no argument buffer");
    if (!args.empty())
        std::memcpy(buffer, args.data(), args.size());

    int64_t const port = next_port++;
    call_dispatcher(id, port, buffer, buffer_length, data_length);

    auto& r = replies();
    std::vector<uint8_t> reply;
    {
        std::unique_lock lock(r.mutex);
        bool const answered
            = r.arrived.wait_for(lock, std::chrono::seconds(20), [&] { return r.by_port.contains(port); });
        require(answered, "a call never answered");
    }
    require(shutdown(std::chrono::milliseconds(20000)), "the worker pool did not become idle");
    {
        std::lock_guard lock(r.mutex);
        auto node = r.by_port.extract(port);
        require(node.mapped().size() == 1, "a call answered more than once");
        reply = std::move(node.mapped().front());
    }
    auto const entry = find_function(id);
    if (overlong && entry) {
        require(reply[0] == kReplyFault, "a data length past the buffer was not refused");
        require_one_text(std::span<uint8_t const>(reply).subspan(1));
    } else {
        check_reply(entry.get(), reply, args.first(static_cast<size_t>(std::min(data_length, buffer_length))));
    }

    // The synchronous dispatcher offers nothing, but must free the buffer and answer an error.
    uint8_t* sync_buffer = bytes_new(buffer_length);
    require(sync_buffer != nullptr, "no argument buffer");
    auto const sync_reply = call_sync(id, sync_buffer, buffer_length);
    require(!sync_reply.empty() && sync_reply[0] == kReplyError, "the synchronous dispatcher did not refuse");
    require_one_text(std::span<uint8_t const>(sync_reply).subspan(1));
    return 0;
}
