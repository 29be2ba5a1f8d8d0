#pragma once

// The events of a streamed answer under the idle watchdog: every moveNext waits at most the
// idle timeout for the next event; keep-alive comments do not count as events. The body is
// decoded as the events are pulled, a bounded piece at a time, so an answer that arrives
// faster than it is read waits as the bytes received, not as decoded events (which take
// many times the room).

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/http_client.h"
#include "app/packages/agent_harness/provider_runtime.h"
#include "app/packages/agent_harness/sse_decoder.h"

#include <QObject>
#include <deque>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

class SseIterator {
public:
    // Body bytes decoded at a time.
    static constexpr qint64 kDecodeChunkBytes = 64 * 1024;

    SseIterator(ProviderReplyPtr reply, CancelTokenPtr token, milliseconds idleTimeout, ConnTrace& trace);
    ~SseIterator();

    QCoro::Task<bool> moveNext();
    ServerSentEvent const& current() const { return m_current; }
    void cancel();

private:
    // Decodes the next piece of the body; false when no bytes were waiting.
    bool decodeMore();
    // The body ended: its failure, or the events still held by the decoders.
    void endOfBody();
    void wake();
    void abandon();

    ProviderReplyPtr m_reply;
    CancelTokenPtr m_token;
    milliseconds m_idleTimeout;
    ConnTrace& m_trace;
    StrictUtf8Decoder m_utf8;
    SseDecoder m_sse;
    std::deque<ServerSentEvent> m_queue;
    ServerSentEvent m_current;
    std::exception_ptr m_error;
    bool m_ended = false;
    bool m_abandoned = false;
    std::shared_ptr<std::function<void()>> m_waker;
    std::unique_ptr<QObject> m_context;
};

std::unique_ptr<SseIterator> createSseIterator(
    ProviderReplyPtr reply, CancelTokenPtr token, ProviderRuntime const& runtime);

} // namespace tessarin::agent_harness
