// Round trips through the engine's C ABI, the way the application makes them: allocate
// the argument buffer from the engine, post it to engine_call_dispatcher with a reply
// port, and wait until the reply function has been called for that port. The fingerprint
// call (id 0) does no work of its own, so this measures the bridge itself: decoding,
// queueing on the worker pool, the pool's hand-off and the reply.
//
// Reported: the time per round trip with one caller, and calls per second (items per
// second) with 8 callers at once.

#include "engine/bridge/vellomar_bridge.h"

#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxCallers = 64;

// One reply slot per calling thread; the port carries the slot's index in its high bits.
struct alignas(64) Slot {
    std::atomic<int> replied { 0 };
    std::atomic<uint8_t> code { 255 };
};
std::array<Slot, kMaxCallers> g_slots;

int32_t on_reply(int64_t port, uint8_t const* message, int32_t length)
{
    auto& slot = g_slots[static_cast<size_t>(port >> 32)];
    slot.code.store(length > 0 ? message[0] : 255, std::memory_order_relaxed);
    slot.replied.store(1, std::memory_order_release);
    slot.replied.notify_one();
    return 1;
}

void round_trip(int caller, int64_t sequence)
{
    auto& slot = g_slots[static_cast<size_t>(caller)];
    slot.replied.store(0, std::memory_order_relaxed);
    uint8_t* buffer = vellomar_bytes_new(0);
    engine_call_dispatcher(VELLOMAR_FUNCTION_CONTENT_HASH, (int64_t(caller) << 32) | sequence, buffer, 0, 0);
    slot.replied.wait(0, std::memory_order_acquire);
    if (slot.code.load(std::memory_order_relaxed) != VELLOMAR_REPLY_OK) {
        std::fprintf(stderr, "the fingerprint call failed\n");
        std::abort();
    }
}

void BM_BridgeRoundTrip(benchmark::State& state)
{
    vellomar_runtime_init(&on_reply);
    int const caller = state.thread_index();
    if (caller >= kMaxCallers) {
        state.SkipWithError("too many callers");
        return;
    }
    int64_t sequence = 0;
    for (auto _ : state)
        round_trip(caller, ++sequence & 0xFFFFFFFF);
    state.SetItemsProcessed(state.iterations());
}

}

BENCHMARK(BM_BridgeRoundTrip)->Threads(1)->UseRealTime();
BENCHMARK(BM_BridgeRoundTrip)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
