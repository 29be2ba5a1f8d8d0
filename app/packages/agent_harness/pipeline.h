#pragma once

// The request pipeline below both wire clients: sending with the connect watchdog and its
// re-sends, same-origin redirects, validation of the answer, the idle watchdog over the
// event stream, and turning every failure into the stream's final ErrorEvent.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/http_client.h"
#include "app/packages/agent_harness/provider_runtime.h"
#include "app/packages/agent_harness/sse_iterator.h"
#include "app/packages/agent_harness/stream_state.h"

#include <functional>

#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

// Error bodies are read up to this many bytes; the rest is dropped.
inline constexpr qsizetype kMaxErrorBodyBytes = 1024 * 1024;
// A rate-limit record keeps at most this much of the body.
inline constexpr qsizetype kMaxRateLimitBodyChars = 64 * 1024;

using StreamBody = std::function<QCoro::Task<void>()>;

// Starts `body` in the background and returns at once. Whatever happens, the stream ends:
// a failure first becomes its ErrorEvent.
void runProviderStream(AssistantMessageEventStreamPtr stream, std::shared_ptr<ProviderStreamState> state,
    CancelTokenPtr token, StreamBody body);
void pushStreamErrorEvent(AssistantMessageEventStream& stream, ProviderStreamState& state, std::exception_ptr error,
    CancelTokenPtr const& token);

QCoro::Task<ProviderReplyPtr> startProviderResponse(AssistantMessageEventStreamPtr stream,
    std::shared_ptr<ProviderStreamState> state, ProviderRuntimePtr runtime, ProviderRequest request,
    CancelTokenPtr token);
QCoro::Task<ProviderReplyPtr> sendProviderRequest(
    ProviderRuntimePtr runtime, ProviderRequest request, CancelTokenPtr token);
QCoro::Task<ProviderReplyPtr> sendWatchedProviderRequest(
    ProviderRuntimePtr runtime, ProviderRequest request, CancelTokenPtr token);

// Reads a whole (error) body as text, at most kMaxErrorBodyBytes.
QCoro::Task<QString> readBodyText(ProviderReplyPtr reply, CancelTokenPtr token);

// Lets other work on the event loop run once.
QCoro::Task<void> yieldToEventLoop();

} // namespace tessarin::agent_harness
