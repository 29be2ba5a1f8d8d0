#include "app/packages/agent_harness/cancel_token.h"

#include "app/packages/agent_harness/one_shot.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tessarin::agent_harness {

CancelledException::CancelledException(std::optional<QString> reason)
    : m_reason(std::move(reason))
    , m_what(text().toStdString())
{
}

QString CancelledException::text() const
{
    if (m_reason)
        return QStringLiteral("CancelledException: ") + *m_reason;
    return QStringLiteral("CancelledException");
}

void CancelToken::throwIfCancelled() const
{
    if (m_cancelled)
        throw CancelledException(m_reason);
}

void CancelToken::addCallback(std::function<void()> callback)
{
    if (m_cancelled) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(callback), Qt::QueuedConnection);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

QCoro::Task<void> CancelToken::onCancel()
{
    if (m_cancelled)
        co_return;
    OneShot<bool> done;
    addCallback([done] { done.set(true); });
    co_await done;
}

void CancelToken::cancel(std::optional<QString> reason)
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_reason = std::move(reason);
    auto callbacks = std::exchange(m_callbacks, {});
    // Callbacks never run inside the cancel call: the canceller may hold state that a
    // callback would touch.
    for (auto& callback : callbacks)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(callback), Qt::QueuedConnection);
}

CancelTokenSource::CancelTokenSource()
    : m_token(std::make_shared<CancelToken>())
{
}

void CancelTokenSource::cancel(std::optional<QString> reason) { m_token->cancel(std::move(reason)); }

CancelTokenPtr currentYieldToken() { return nullptr; }

} // namespace tessarin::agent_harness
