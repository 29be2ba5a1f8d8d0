#include "app/platform/state/consumer.h"

#include <QEvent>

namespace tessarin::state {

Consumer::Consumer(QObject* owner)
    : QObject(owner)
    , m_owner(owner)
    , m_container(ProviderContainer::of(owner))
{
}

Consumer::Consumer(QObject* owner, ProviderContainer& container)
    : QObject(owner)
    , m_owner(owner)
    , m_container(&container)
{
}

Consumer::~Consumer() { stop(); }

ProviderContainer& Consumer::container() const
{
    if (!m_container)
        throw std::logic_error("Consumer has no provider container");
    return *m_container;
}

void Consumer::stop()
{
    m_stopped = true;
    m_waiting.clear();
    m_subscriptions.clear();
}

void Consumer::subscribe(Subscribe subscribe)
{
    if (m_stopped)
        return;
    if (m_container) {
        m_subscriptions.push_back(subscribe(*m_container));
        return;
    }
    // Only a widget can be placed and shown later; any other owner has to be under its
    // container from the start.
    if (!m_owner || !m_owner->isWidgetType())
        throw std::logic_error("Consumer has no provider container");
    if (m_waiting.empty())
        m_owner->installEventFilter(this);
    m_waiting.push_back(std::move(subscribe));
}

bool Consumer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
        bindIfPlaced();
    return QObject::eventFilter(watched, event);
}

void Consumer::bindIfPlaced()
{
    if (m_container || m_waiting.empty())
        return;
    auto* container = ProviderContainer::of(m_owner);
    if (!container)
        return;
    m_owner->removeEventFilter(this);
    m_container = container;
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& subscribe : waiting) {
        if (m_stopped || !m_container)
            break;
        m_subscriptions.push_back(subscribe(*m_container));
    }
}

} // namespace tessarin::state
