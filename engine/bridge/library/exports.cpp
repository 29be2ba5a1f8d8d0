// The exported C functions of libvellomar.so. Each only forwards to the bridge area; no
// exception leaves any of them.
#define VELLOMAR_BUILDING_LIBRARY 1
#include "engine/bridge/vellomar_bridge.h"

#include "engine/bridge/buffers.h"
#include "engine/bridge/dispatcher.h"
#include "engine/bridge/fingerprint.h"

#include <cstring>
#include <limits>

extern "C" {

VELLOMAR_API int32_t api_content_hash(void) { return vellomar::bridge::content_hash(); }

VELLOMAR_API int32_t vellomar_runtime_init(vellomar_post_reply_fn post_reply)
{
    return vellomar::bridge::set_post_reply(post_reply) ? 0 : -1;
}

VELLOMAR_API void engine_call_dispatcher(
    int32_t function_id, int64_t port, uint8_t* buffer, int32_t buffer_length, int32_t data_length)
{
    vellomar::bridge::call_dispatcher(function_id, port, buffer, buffer_length, data_length);
}

VELLOMAR_API uint8_t* engine_call_dispatcher_sync(
    int32_t function_id, uint8_t* buffer, int32_t buffer_length, int32_t /*data_length*/, int32_t* reply_length)
{
    auto const reply = vellomar::bridge::call_sync(function_id, buffer, buffer_length);
    if (reply_length != nullptr)
        *reply_length = 0;
    if (reply.empty() || reply.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return nullptr;
    auto* out = vellomar::bridge::bytes_new(static_cast<int32_t>(reply.size()));
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, reply.data(), reply.size());
    if (reply_length != nullptr)
        *reply_length = static_cast<int32_t>(reply.size());
    return out;
}

VELLOMAR_API uint8_t* vellomar_bytes_new(int32_t length) { return vellomar::bridge::bytes_new(length); }

VELLOMAR_API uint8_t* vellomar_bytes_resize(uint8_t* bytes, int32_t old_length, int32_t new_length)
{
    return vellomar::bridge::bytes_resize(bytes, old_length, new_length);
}

VELLOMAR_API void vellomar_bytes_free(uint8_t* bytes, int32_t length) { vellomar::bridge::bytes_free(bytes, length); }

VELLOMAR_API int32_t vellomar_shutdown(int32_t timeout_ms)
{
    return vellomar::bridge::shutdown(std::chrono::milliseconds(timeout_ms)) ? 0 : 1;
}
}
