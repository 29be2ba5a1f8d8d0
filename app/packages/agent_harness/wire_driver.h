#pragma once

// The one skeleton both wire clients run on. A dialect supplies its own parts (endpoint,
// headers, body, the rule for retrying without images and the reader of its event stream);
// the driver builds and sends the request through the runtime, retries once without images
// when the dialect says so, feeds the events to the reader and ends the stream.

#include "app/packages/agent_harness/events.h"
#include "app/packages/agent_harness/payload_hook.h"
#include "app/packages/agent_harness/provider_headers.h"
#include "app/packages/agent_harness/provider_runtime.h"
#include "app/packages/agent_harness/sse_decoder.h"
#include "app/packages/agent_harness/stream_state.h"

#include <QUrl>
#include <memory>

namespace tessarin::agent_harness {

class ProviderHttpError;

// Reads one answer's events into the stream state and its events.
class WireStreamReader {
public:
    virtual ~WireStreamReader() = default;
    virtual void handleEvent(ServerSentEvent const& event) = 0;
    // The response ended: the final checks, then the end events and DoneEvent, or a failure.
    virtual void finish(bool cancelled) = 0;
};

// What one wire dialect does its own way.
class ProviderWire {
public:
    virtual ~ProviderWire() = default;
    virtual QUrl endpointUrl() const = 0;
    // Fails when the request cannot be sent at all (no key where the dialect needs one).
    virtual ProviderHeaders buildHeaders(Context const& context) const = 0;
    virtual Json buildParams(Context const& context) const = 0;
    // Whether a refused first request is sent once more with every image replaced by its
    // placeholder.
    virtual bool retriesWithoutImages(ProviderHttpError const& error, Context const& context) const;
    virtual std::unique_ptr<WireStreamReader> makeReader(
        AssistantMessageEventStream& stream, ProviderStreamState& state) const = 0;
};

struct WireCall {
    Model model;
    Context context;
    CancelTokenPtr cancelToken;
    PayloadHook payloadHook;
    // None runs on the process's default runtime.
    ProviderRuntimePtr runtime;
};

// Returns at once; the request runs in the background and every failure arrives as the
// stream's final ErrorEvent.
AssistantMessageEventStreamPtr streamOverWire(std::shared_ptr<ProviderWire const> wire, WireCall call);

} // namespace tessarin::agent_harness
