#pragma once

// Binds provider state to a widget (or any QObject). A Consumer is a child of its owner:
// its callbacks run on the UI thread right after the change, and never once the owner is
// being destroyed, because the consumer's subscriptions end with it.
//
//   auto* consumer = new Consumer(this);
//   consumer->watch(themeModeProvider, [this](ThemeMode mode) { applyTheme(mode); });
//
// A widget (not another kind of owner) made before it is placed (the content of a dialog, built and then handed to the
// window's overlay) may watch from its constructor: until the owner sits under a container,
// watch, select and listen wait, and they start, with the values of that moment, when the
// owner is shown or given a parent under one.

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
    template <typename P> void watch(P const& provider, std::function<void(typename P::Value const&)> onValue)
    {
        subscribe([this, provider, onValue](ProviderContainer& c) {
            return c.listen(
                provider, [onValue](typename P::Value const*, typename P::Value const& next) { onValue(next); },
                FireImmediately::Yes, this);
        });
    }

    // Like watch, for one slice of the value: called again only when the slice changes.
    template <typename P, typename Selector>
    void select(P const& provider, Selector selector,
        std::function<void(std::invoke_result_t<Selector, typename P::Value const&> const&)> onSlice)
    {
        subscribe([this, provider, selector = std::move(selector), onSlice = std::move(onSlice)](ProviderContainer& c) {
            return c.listenSelect(provider, selector, onSlice, FireImmediately::Yes, this);
        });
    }

    // Calls back on changes only, with the previous and the new value.
    template <typename P>
    void listen(P const& provider,
        std::function<void(typename P::Value const* previous, typename P::Value const& next)> onChange)
    {
        subscribe([this, provider, onChange = std::move(onChange)](
                      ProviderContainer& c) { return c.listen(provider, onChange, FireImmediately::No, this); });
    }

    template <typename P> typename P::Value read(P const& provider) const { return container().read(provider); }

    template <typename P> typename P::NotifierType& notifier(P const& provider) const
    {
        return container().notifier(provider);
    }

    // Ends every subscription (and drops those still waiting for a container); an owner can
    // call it first thing in its destructor.
    void stop();

    // Whether the consumer has found its container.
    bool isBound() const { return !m_container.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Subscribe = std::function<ProviderSubscription(ProviderContainer&)>;
    void subscribe(Subscribe subscribe);
    void bindIfPlaced();

    QPointer<QObject> m_owner;
    QPointer<ProviderContainer> m_container;
    std::vector<ProviderSubscription> m_subscriptions;
    std::vector<Subscribe> m_waiting;
    bool m_stopped = false;
};

} // namespace tessarin::state
