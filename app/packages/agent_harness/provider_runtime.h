#pragma once

// What a provider request runs on besides its own inputs: the HTTP client, the sleeper for
// back-off waits, the watchdog windows and the connection trace. The clients take one
// runtime object; the default is the process's own (shared client, timer sleeper, the
// windows configured at start-up), and tests or tools hand in one of their own.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/conn_trace.h"
#include "app/packages/agent_harness/http_client.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

using std::chrono::milliseconds;

inline constexpr milliseconds kDefaultConnectWindow { 180'000 };
inline constexpr milliseconds kStreamIdleTimeout { 300'000 };
inline constexpr milliseconds kProviderConnectRetryBackoff { 1000 };
inline constexpr int kConnectAttempts = 3;
inline constexpr int kMaxRedirects = 5;

// Optional overrides of the watchdog windows, installed once at start-up (connect: 30 s).
// They shape the default runtime only.
struct ProviderTimeoutsOverride {
    std::optional<milliseconds> connectTimeout;
    std::optional<milliseconds> streamIdleTimeout;
};
void setProviderTimeoutsOverride(std::optional<ProviderTimeoutsOverride> value);
std::optional<ProviderTimeoutsOverride> providerTimeoutsOverride();

// The connect window grows with the request body: up to double for 16 MiB and more.
milliseconds scaleStallWindowForPayload(milliseconds window, qint64 payloadBytes);

// Back-off waits: true after the full duration, false as soon as the token is cancelled.
using ProviderSleeper = std::function<QCoro::Task<bool>(milliseconds, CancelTokenPtr)>;
QCoro::Task<bool> timerSleep(milliseconds duration, CancelTokenPtr token);

struct ProviderRuntime {
    ProviderHttpClientPtr client;
    ProviderSleeper sleeper = timerSleep;
    // Time allowed for the response headers of one send (before scaling for the body).
    milliseconds connectWindow = kDefaultConnectWindow;
    // Time allowed between two events of a streamed answer.
    milliseconds idleTimeout = kStreamIdleTimeout;
    ConnTrace* trace = &ConnTrace::instance();
};

using ProviderRuntimePtr = std::shared_ptr<ProviderRuntime const>;

// The process's runtime: the shared client and the windows of the installed override.
ProviderRuntimePtr defaultProviderRuntime();
// A runtime over `client` with the default windows, sleeper and trace.
ProviderRuntimePtr providerRuntimeWith(ProviderHttpClientPtr client);

} // namespace tessarin::agent_harness
