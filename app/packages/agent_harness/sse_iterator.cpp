#include "app/packages/agent_harness/sse_iterator.h"

#include "app/packages/agent_harness/one_shot.h"
#include "app/packages/agent_harness/provider_errors.h"

#include <QTimer>

namespace tessarin::agent_harness {

SseIterator::SseIterator(ProviderReplyPtr reply, CancelTokenPtr token, milliseconds idleTimeout, ConnTrace& trace)
    : m_reply(std::move(reply))
    , m_token(std::move(token))
    , m_idleTimeout(idleTimeout)
    , m_trace(trace)
    , m_waker(std::make_shared<std::function<void()>>())
    , m_context(std::make_unique<QObject>())
{
    QObject::connect(m_reply.get(), &ProviderReply::readyRead, m_context.get(), [this] { wake(); });
    QObject::connect(m_reply.get(), &ProviderReply::finished, m_context.get(), [this] { wake(); });
    if (m_token) {
        std::weak_ptr<std::function<void()>> waker = m_waker;
        m_token->addCallback([waker] {
            if (auto w = waker.lock(); w && *w)
                (*w)();
        });
    }
}

SseIterator::~SseIterator() { *m_waker = nullptr; }

void SseIterator::wake()
{
    if (*m_waker)
        (*m_waker)();
}

bool SseIterator::decodeMore()
{
    QByteArray const bytes = m_reply->read(kDecodeChunkBytes);
    if (bytes.isEmpty())
        return false;
    try {
        for (auto& event : m_sse.feed(m_utf8.decode(bytes)))
            m_queue.push_back(std::move(event));
    } catch (...) {
        m_error = std::current_exception();
        abandon();
    }
    return true;
}

void SseIterator::endOfBody()
{
    m_ended = true;
    if (auto const failure = m_reply->failure()) {
        if (!(m_token && m_token->isCancelled()))
            m_error = std::make_exception_ptr(NetworkClientError(*failure, m_reply->url()));
        return;
    }
    try {
        m_utf8.finish();
        for (auto& event : m_sse.finish())
            m_queue.push_back(std::move(event));
    } catch (...) {
        m_error = std::current_exception();
    }
}

void SseIterator::abandon()
{
    if (m_abandoned)
        return;
    m_abandoned = true;
    m_reply->abort();
}

void SseIterator::cancel()
{
    abandon();
    wake();
}

QCoro::Task<bool> SseIterator::moveNext()
{
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, [&timedOut, this] {
        timedOut = true;
        wake();
    });
    timer.start(m_idleTimeout);
    for (;;) {
        if (!m_queue.empty()) {
            m_current = std::move(m_queue.front());
            m_queue.pop_front();
            co_return true;
        }
        if (m_error)
            std::rethrow_exception(m_error);
        if (m_token && m_token->isCancelled()) {
            abandon();
            co_return false;
        }
        if (m_ended || m_abandoned)
            co_return false;
        if (decodeMore())
            continue;
        if (m_reply->isFinished()) {
            endOfBody();
            continue;
        }
        if (timedOut) {
            m_trace.idleWatchdogFired(double(m_idleTimeout.count()) / 1000.0);
            abandon();
            throw TimeoutError(QStringLiteral("no events from the endpoint for %1s (stream idle timeout)")
                                   .arg(m_idleTimeout.count() / 1000));
        }
        OneShot<bool> signal;
        *m_waker = [signal] { signal.set(true); };
        co_await signal;
        *m_waker = nullptr;
    }
}

std::unique_ptr<SseIterator> createSseIterator(
    ProviderReplyPtr reply, CancelTokenPtr token, ProviderRuntime const& runtime)
{
    return std::make_unique<SseIterator>(std::move(reply), std::move(token), runtime.idleTimeout, *runtime.trace);
}

} // namespace tessarin::agent_harness
