#pragma once

// What a provider's build (and its notifier) uses to reach other providers: `watch`
// makes this provider rebuild when the other one changes, `read` does not, `listen` calls
// back on changes until this provider rebuilds or goes away, `onDispose` registers a
// clean-up. A ref outlives its provider only to say so: every use after disposal throws
// ProviderDisposedError.

#include "app/platform/state/element.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tessarin::state {

class ProviderDisposedError : public std::logic_error {
public:
    explicit ProviderDisposedError(QString const& name)
        : std::logic_error("Provider used after it was disposed: " + name.toStdString())
    {
    }
};

class CircularDependencyError : public std::logic_error {
public:
    explicit CircularDependencyError(QString const& name)
        : std::logic_error("Circular dependency between providers at " + name.toStdString())
    {
    }
};

class Ref : public std::enable_shared_from_this<Ref> {
public:
    Ref(ProviderContainer& container, detail::ElementBase& element, QString name);

    bool mounted() const { return m_element != nullptr; }
    QString const& name() const { return m_name; }

    template <typename P> typename P::Value watch(P const& provider);
    template <typename P, typename Selector> auto select(P const& provider, Selector selector);
    template <typename P> typename P::Value read(P const& provider);
    template <typename P> typename P::NotifierType& notifier(P const& provider);
    template <typename P, typename Callback> void listen(P const& provider, Callback callback);
    // Waits for an asynchronous provider's data (rethrowing its error) and rebuilds this
    // provider when it changes.
    template <typename P> auto watchFuture(P const& provider) -> QCoro::Task<typename P::DataType>;

    void onDispose(std::function<void()> callback);
    void invalidateSelf();
    template <typename P> void invalidate(P const& provider);

    // Internal: the element while mounted; throws ProviderDisposedError afterwards.
    detail::ElementBase& element() const;
    ProviderContainer& container() const;
    // Internal: the container this ref was made in, whether or not it is still mounted.
    ProviderContainer* home() const { return m_container; }
    void detach() { m_element = nullptr; }

private:
    ProviderContainer* m_container;
    detail::ElementBase* m_element;
    QString m_name;
};

} // namespace tessarin::state
