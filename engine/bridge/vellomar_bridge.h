/* The C ABI of libvellomar.so: the only symbols the library exports.
 *
 * The application includes this header and no other engine header. Every engine
 * function is reached through engine_call_dispatcher by a small function id:
 *
 *   1. vellomar_runtime_init hands the engine the application's reply function.
 *   2. For each call the application allocates an argument buffer with
 *      vellomar_bytes_new, writes the arguments back to back in their wire order and
 *      passes it, with a reply port of its own choosing, to engine_call_dispatcher.
 *      From that moment the engine owns the buffer and frees it, whatever happens.
 *   3. The engine decodes the arguments on the calling thread, runs the function on its
 *      worker pool and answers exactly once by calling the reply function with the
 *      call's port and one reply message. The message is valid only during that
 *      callback, which runs on an engine thread: the application copies it.
 *
 * A reply message starts with one code byte: 0 success (the result follows in its
 * byte form), 1 error (an error text follows), 3 internal fault (the fault's text
 * follows). Code 2 is reserved and never sent. A text is a signed 32-bit byte count
 * followed by that many bytes of UTF-8; numbers are in the host's byte order.
 */
#pragma once
#include <stdint.h>

/* Generated from the function table at build time: VELLOMAR_API_CONTENT_HASH and the ids
 * VELLOMAR_FUNCTION_<MODULE>_<NAME>. */
#include "engine/bridge/vellomar_functions.h"

#if defined(VELLOMAR_BUILDING_LIBRARY)
#define VELLOMAR_API __attribute__((visibility("default")))
#else
#define VELLOMAR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reply codes, the first byte of every reply message. */
enum { VELLOMAR_REPLY_OK = 0, VELLOMAR_REPLY_ERROR = 1, VELLOMAR_REPLY_STREAM_CLOSED = 2, VELLOMAR_REPLY_FAULT = 3 };

/* The id of the reserved call that answers the interface fingerprint (a u32 holding
 * the bits of api_content_hash) through the dispatcher, with no arguments. Engine
 * functions are numbered from 1. */
enum { VELLOMAR_FUNCTION_CONTENT_HASH = VELLOMAR_FUNCTION_BRIDGE_API_CONTENT_HASH };

/* The application's reply function. Called on an engine thread with the call's reply
 * port and the reply message (valid during the call only). Answers nonzero when the
 * port accepted the message and 0 when the port is gone; a refused reply is dropped. */
typedef int32_t (*vellomar_post_reply_fn)(int64_t port, uint8_t const* message, int32_t length);

/* The interface fingerprint (VELLOMAR_API_CONTENT_HASH of the library's build); the
 * application refuses a library whose answer differs from the value it was built with. */
VELLOMAR_API int32_t api_content_hash(void);

/* Registers the application's reply function. Answers 0 on success and -1 when the
 * function is null. May be called again; later replies go to the newest function. */
VELLOMAR_API int32_t vellomar_runtime_init(vellomar_post_reply_fn post_reply);

/* Posts one call. buffer was obtained from vellomar_bytes_new (or is null with
 * buffer_length 0); buffer_length is its length and data_length the number of bytes
 * written. Returns once the arguments are decoded and the work is queued. */
VELLOMAR_API void engine_call_dispatcher(
    int32_t function_id, int64_t port, uint8_t* buffer, int32_t buffer_length, int32_t data_length);

/* The synchronous dispatcher. No function is offered through it: it frees the buffer
 * and answers an error reply, allocated with vellomar_bytes_new, whose length it stores
 * in *reply_length. The caller frees the reply with vellomar_bytes_free. */
VELLOMAR_API uint8_t* engine_call_dispatcher_sync(
    int32_t function_id, uint8_t* buffer, int32_t buffer_length, int32_t data_length, int32_t* reply_length);

/* Byte vectors shared by both sides: zero-filled allocation, growth (new bytes zero)
 * and release. Lengths below 0 are refused with null. */
VELLOMAR_API uint8_t* vellomar_bytes_new(int32_t length);
VELLOMAR_API uint8_t* vellomar_bytes_resize(uint8_t* bytes, int32_t old_length, int32_t new_length);
VELLOMAR_API void vellomar_bytes_free(uint8_t* bytes, int32_t length);

/* The shutdown callback: waits until every queued call has answered, at most
 * timeout_ms milliseconds (below 0: without limit). Answers 0 when the pool is idle
 * and 1 when the time ran out. The pool itself lives until the process ends. */
VELLOMAR_API int32_t vellomar_shutdown(int32_t timeout_ms);

#ifdef __cplusplus
}
#endif
