#pragma once

// A single-listener stream of events. Events pushed before anyone listens are kept and
// delivered in order; delivery always happens from the event loop, after the push returns.

#include <QCoreApplication>
#include <QMetaObject>
#include <deque>
#include <functional>
#include <memory>

namespace tessarin::agent_harness {

template <typename Event> class EventStream : public std::enable_shared_from_this<EventStream<Event>> {
public:
    using Predicate = std::function<bool(Event const&)>;

    explicit EventStream(Predicate isComplete)
        : m_isComplete(std::move(isComplete))
    {
    }

    bool isDone() const { return m_done; }
    // Events pushed and not yet delivered to the listener; 0 while nobody listens, since
    // those events wait for the listener whatever the pusher does.
    std::size_t backlog() const { return m_onData ? m_queue.size() : 0; }

    // Dropped once the stream is done; a completing event is itself still delivered.
    void push(Event event)
    {
        if (m_done)
            return;
        if (m_isComplete(event))
            m_done = true;
        m_queue.push_back(std::move(event));
        scheduleDrain();
    }

    void end()
    {
        m_done = true;
        m_closed = true;
        scheduleDrain();
    }

    // One listener only; a second call replaces nothing and returns false.
    bool listen(std::function<void(Event const&)> onData, std::function<void()> onDone = {})
    {
        if (m_onData)
            return false;
        m_onData = std::move(onData);
        m_onDone = std::move(onDone);
        scheduleDrain();
        return true;
    }

private:
    void scheduleDrain()
    {
        if (!m_onData || m_drainScheduled)
            return;
        m_drainScheduled = true;
        auto self = this->shared_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self] { self->drain(); }, Qt::QueuedConnection);
    }

    void drain()
    {
        m_drainScheduled = false;
        while (!m_queue.empty()) {
            auto event = std::move(m_queue.front());
            m_queue.pop_front();
            m_onData(event);
        }
        if (m_closed && !m_doneDelivered) {
            m_doneDelivered = true;
            if (m_onDone)
                m_onDone();
        }
    }

    Predicate m_isComplete;
    std::deque<Event> m_queue;
    std::function<void(Event const&)> m_onData;
    std::function<void()> m_onDone;
    bool m_done = false;
    bool m_closed = false;
    bool m_drainScheduled = false;
    bool m_doneDelivered = false;
};

} // namespace tessarin::agent_harness
