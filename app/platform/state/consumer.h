#pragma once

// Binds provider state to a widget (or any QObject). A Consumer is a child of its owner:
// its callbacks run on the UI thread right after the change, and never once the owner is
// being destroyed, because the consumer's subscriptions end with it.
//
//   auto* consumer = new Consumer(this);
//   consumer->watch(themeModeProvider, [this](ThemeMode mode) { applyTheme(mode); });

#include "app/platform/state/elements.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace tessarin::state {

class Consumer : public QObject {
    Q_OBJECT
public:
    // Uses the container attached to the owner or one of its ancestors.
    explicit Consumer(QObject* owner);
    Consumer(QObject* owner, ProviderContainer& container);
    ~Consumer() override;

    ProviderContainer& container() const;

    // Calls `onValue` with the current value now and with every new value after that.
    template<typename P>
    void watch(P const& provider, std::function<void(typename P::Value const&)> onValue)
    {
        keep(container().listen(
            provider, [onValue](typename P::Value const*, typename P::Value const& next) { onValue(next); },
            FireImmediately::Yes, this));
    }

    // Like watch, for one slice of the value: called again only when the slice changes.
    template<typename P, typename Selector>
    void select(P const& provider, Selector selector,
        std::function<void(std::invoke_result_t<Selector, typename P::Value const&> const&)> onSlice)
    {
        keep(container().listenSelect(provider, std::move(selector), std::move(onSlice), FireImmediately::Yes, this));
    }

    // Calls back on changes only, with the previous and the new value.
    template<typename P>
    void listen(P const& provider,
        std::function<void(typename P::Value const* previous, typename P::Value const& next)> onChange)
    {
        keep(container().listen(provider, std::move(onChange), FireImmediately::No, this));
    }

    template<typename P>
    typename P::Value read(P const& provider) const
    {
        return container().read(provider);
    }

    template<typename P>
    typename P::NotifierType& notifier(P const& provider) const
    {
        return container().notifier(provider);
    }

    // Ends every subscription; an owner can call it first thing in its destructor.
    void stop();

private:
    void keep(ProviderSubscription subscription);

    QPointer<ProviderContainer> m_container;
    std::vector<ProviderSubscription> m_subscriptions;
};

} // namespace tessarin::state
