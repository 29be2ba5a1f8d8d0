#include "app/platform/state/consumer.h"

namespace tessarin::state {

Consumer::Consumer(QObject* owner)
    : QObject(owner)
    , m_container(ProviderContainer::of(owner))
{
}

Consumer::Consumer(QObject* owner, ProviderContainer& container)
    : QObject(owner)
    , m_container(&container)
{
}

Consumer::~Consumer()
{
    stop();
}

ProviderContainer& Consumer::container() const
{
    if (!m_container)
        throw std::logic_error("Consumer has no provider container");
    return *m_container;
}

void Consumer::stop()
{
    m_subscriptions.clear();
}

void Consumer::keep(ProviderSubscription subscription)
{
    m_subscriptions.push_back(std::move(subscription));
}

} // namespace tessarin::state
