#include "app/packages/agent_harness/sse_iterator.h"

#include "app/packages/agent_harness/conn_trace.h"
#include "app/packages/agent_harness/one_shot.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/request_helpers.h"

#include <QTimer>

namespace tessarin::agent_harness {

SseIterator::SseIterator(ProviderReplyPtr reply, CancelTokenPtr token)
    : m_reply(std::move(reply))
    , m_token(std::move(token))
    , m_waker(std::make_shared<std::function<void()>>())
    , m_context(std::make_unique<QObject>())
{
    QObject::connect(m_reply.get(), &ProviderReply::readyRead, m_context.get(), [this] { pump(); });
    QObject::connect(m_reply.get(), &ProviderReply::finished, m_context.get(), [this] { onFinished(); });
    if (m_token) {
        std::weak_ptr<std::function<void()>> waker = m_waker;
        m_token->addCallback([waker] {
            if (auto w = waker.lock(); w && *w)
                (*w)();
        });
    }
    pump();
    if (m_reply->isFinished())
        onFinished();
}

SseIterator::~SseIterator()
{
    *m_waker = nullptr;
}

void SseIterator::wake()
{
    if (*m_waker)
        (*m_waker)();
}

void SseIterator::pump()
{
    if (m_abandoned || m_error || m_ended)
        return;
    QByteArray const bytes = m_reply->readBody();
    if (bytes.isEmpty())
        return;
    try {
        for (auto& event : m_sse.feed(m_utf8.decode(bytes)))
            m_queue.push_back(std::move(event));
    } catch (...) {
        m_error = std::current_exception();
        abandon();
    }
    if (!m_queue.empty() || m_error)
        wake();
}

void SseIterator::onFinished()
{
    if (m_abandoned || m_ended || m_error)
        return;
    pump();
    if (m_error)
        return;
    if (auto const failure = m_reply->failure()) {
        if (!(m_token && m_token->isCancelled()))
            m_error = std::make_exception_ptr(NetworkClientError(*failure, m_reply->url()));
    } else {
        try {
            m_utf8.finish();
            for (auto& event : m_sse.finish())
                m_queue.push_back(std::move(event));
        } catch (...) {
            m_error = std::current_exception();
        }
    }
    m_ended = true;
    wake();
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
    auto const idle = providerStreamIdleTimeoutForUrl(m_reply->url());
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, [&timedOut, this] {
        timedOut = true;
        wake();
    });
    timer.start(idle);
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
        if (timedOut) {
            ConnTrace::instance().idleWatchdogFired(double(idle.count()) / 1000.0);
            abandon();
            throw TimeoutError(QStringLiteral("no events from the endpoint for %1s (stream idle timeout)")
                                   .arg(idle.count() / 1000));
        }
        OneShot<bool> signal;
        *m_waker = [signal] { signal.set(true); };
        co_await signal;
        *m_waker = nullptr;
    }
}

std::unique_ptr<SseIterator> createSseIterator(ProviderReplyPtr reply, CancelTokenPtr token)
{
    return std::make_unique<SseIterator>(std::move(reply), std::move(token));
}

} // namespace tessarin::agent_harness
