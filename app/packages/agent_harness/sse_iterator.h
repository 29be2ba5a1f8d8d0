#pragma once

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/http_client.h"
#include "app/packages/agent_harness/sse_decoder.h"

#include <QObject>
#include <deque>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tessarin::agent_harness {

// The events of a streamed answer under the idle watchdog: every moveNext waits at most the
// idle timeout for the next event; keep-alive comments do not count as events.
class SseIterator {
public:
    SseIterator(ProviderReplyPtr reply, CancelTokenPtr token);
    ~SseIterator();

    QCoro::Task<bool> moveNext();
    ServerSentEvent const& current() const { return m_current; }
    void cancel();

private:
    void pump();
    void onFinished();
    void wake();
    void abandon();

    ProviderReplyPtr m_reply;
    CancelTokenPtr m_token;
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

std::unique_ptr<SseIterator> createSseIterator(ProviderReplyPtr reply, CancelTokenPtr token);

} // namespace tessarin::agent_harness
