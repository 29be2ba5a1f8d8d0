#include "app/shared/engine_client/reply_port.h"

#include <QHash>
#include <QMetaObject>
#include <atomic>
#include <mutex>
#include <qcoro/qcorosignal.h>

namespace tessarin::engine_client {

namespace {

    struct PortRegistry {
        std::mutex mutex;
        QHash<qint64, ReplyPort*> ports;
        bool closed = false;
        std::atomic<qint64> nextId { 1 };
    };

    PortRegistry& registry()
    {
        // Never destroyed: engine threads may post while the process exits.
        static auto* instance = new PortRegistry;
        return *instance;
    }

}

ReplyPort::ReplyPort()
    : m_id(registry().nextId.fetch_add(1))
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.ports.insert(m_id, this);
}

ReplyPort::~ReplyPort()
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.ports.remove(m_id);
}

void ReplyPort::deliver(QByteArray message)
{
    if (m_hasReply)
        return; // a port completes once
    m_hasReply = true;
    m_reply = std::move(message);
    Q_EMIT replied();
}

QCoro::Task<QByteArray> ReplyPort::reply()
{
    if (!m_hasReply)
        co_await qCoro(this, &ReplyPort::replied);
    QByteArray copy = m_reply; // the task may move from what it returns
    co_return copy;
}

int32_t postEngineReply(int64_t port, uint8_t const* message, int32_t length)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (reg.closed)
        return 0;
    ReplyPort* target = reg.ports.value(port, nullptr);
    if (target == nullptr)
        return 0;
    // The message is only valid during this callback: copy it. The port cannot go away
    // while the lock is held, and a queued call to a port deleted later is discarded.
    QByteArray copy(reinterpret_cast<char const*>(message), length > 0 ? length : 0);
    QMetaObject::invokeMethod(
        target, [target, copy = std::move(copy)]() mutable { target->deliver(std::move(copy)); }, Qt::QueuedConnection);
    return 1;
}

void closeReplyPorts()
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.closed = true;
}

}
