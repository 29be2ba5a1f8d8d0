#include "app/core/open_with/open_with_service.h"

#include <QLoggingCategory>
#include <QSet>

namespace tessarin::open_with {

namespace {
    Q_LOGGING_CATEGORY(lcOpenWith, "open_with")
}

OpenWithService::OpenWithService(PlatformOpenWithBridge* bridge, QObject* parent)
    : QObject(parent)
    , m_bridge(bridge)
{
}

OpenWithService::Subscription::~Subscription() { cancel(); }

void OpenWithService::Subscription::cancel()
{
    if (m_service && m_token)
        std::erase_if(
            m_service->m_listeners, [token = m_token.get()](auto const& l) { return l.first.lock().get() == token; });
    m_token.reset();
}

OpenWithService::Subscription OpenWithService::listen(std::function<void(OpenWithBatch const&)> onBatch)
{
    std::erase_if(m_listeners, [](auto const& l) { return l.first.expired(); });
    bool const first = m_listeners.empty();
    Subscription subscription;
    subscription.m_service = this;
    subscription.m_token = std::make_shared<int>(0);
    m_listeners.emplace_back(subscription.m_token, std::move(onBatch));
    if (first)
        flushBuffered();
    return subscription;
}

QCoro::Task<> OpenWithService::start()
{
    if (m_started)
        co_return;
    m_started = true;
    flushBuffered();

    QPointer<OpenWithService> self(this);
    if (m_bridge) {
        try {
            OpenWithBatch initial = co_await m_bridge->takeInitial();
            if (!self)
                co_return;
            emitBatch(initial);
        } catch (std::exception const& error) {
            qCWarning(lcOpenWith) << "Could not read initial open-with files" << error.what();
        }
    }
    if (!self || !m_bridge)
        co_return;
    connect(m_bridge, &PlatformOpenWithBridge::requests, this, &OpenWithService::emitBatch);
    connect(m_bridge, &PlatformOpenWithBridge::requestError, this,
        [](QString const& error) { qCWarning(lcOpenWith) << "Open-with event failed" << error; });
    try {
        m_bridge->subscribe();
    } catch (std::exception const& error) {
        qCWarning(lcOpenWith) << "Could not subscribe to open-with events" << error.what();
    }
}

OpenWithBatch OpenWithService::dedupe(OpenWithBatch const& batch)
{
    OpenWithBatch out;
    QSet<QString> seen;
    for (OpenWithRequest const& request : batch) {
        QString const path = request.path.trimmed();
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        out.append({ path, request.fileName });
    }
    return out;
}

void OpenWithService::emitBatch(OpenWithBatch const& batch)
{
    OpenWithBatch const unique = dedupe(batch);
    if (unique.isEmpty())
        return;
    std::erase_if(m_listeners, [](auto const& l) { return l.first.expired(); });
    if (m_listeners.empty()) {
        m_buffer.append(unique);
        return;
    }
    // A listener may cancel itself or others while being called.
    auto const listeners = m_listeners;
    for (auto const& [token, onBatch] : listeners) {
        if (!token.expired() && onBatch)
            onBatch(unique);
    }
}

void OpenWithService::flushBuffered()
{
    if (m_buffer.isEmpty())
        return;
    OpenWithBatch const copy = std::exchange(m_buffer, {});
    emitBatch(copy);
}

}
