#pragma once
// One call through the bridge: the dispatcher picks the function of an id, decodes its
// arguments on the calling thread, runs it on the worker pool and posts exactly one
// reply message (code byte, then the result, error text or fault text) to the call's
// reply port through the application's reply function.

#include "engine/bridge/functions.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::bridge {

using PostReply = int32_t (*)(int64_t port, uint8_t const* message, int32_t length);

inline constexpr uint8_t kReplyOk = 0;
inline constexpr uint8_t kReplyError = 1;
inline constexpr uint8_t kReplyFault = 3;

// The text of a fault that carries no message of its own.
inline constexpr std::string_view kUnknownFaultText = "unknown fault inside the engine";

// Registers the application's reply function; null is refused with false.
bool set_post_reply(PostReply post);

// Frees the buffer in every case. See engine_call_dispatcher in vellomar_bridge.h.
void call_dispatcher(
    int32_t function_id, int64_t port, uint8_t* buffer, int32_t buffer_length, int32_t data_length) noexcept;

// The synchronous dispatcher offers no function: it frees the buffer and answers an
// error reply.
std::vector<uint8_t> call_sync(int32_t function_id, uint8_t* buffer, int32_t buffer_length) noexcept;

// Waits for the worker pool to finish its queued calls; true when it is idle (also when
// no call ever created it).
bool shutdown(std::chrono::milliseconds timeout) noexcept;

// Reply messages.
std::vector<uint8_t> error_reply(std::string_view text);
std::vector<uint8_t> fault_reply(std::string_view text);
std::expected<std::vector<uint8_t>, std::string> ok_reply(ResultType type, WireResult const& result);

// Runs a function with decoded arguments and answers its reply message; never throws.
std::vector<uint8_t> run_function(FunctionEntry const& entry, CallArgs const& args) noexcept;

}
