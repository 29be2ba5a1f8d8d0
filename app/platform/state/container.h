#pragma once

// The container that holds the state of every provider read through it. One root
// container runs the application (created with the start-up overrides); tests make their
// own. Everything happens on the container's thread, the UI thread: listeners are called
// there, synchronously, after the change that triggered them.

#include "app/platform/state/provider.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessarin::state {

// A listen handle. Closing it (or dropping it) stops the callbacks; closing twice, or
// after the container is gone, does nothing.
class ProviderSubscription {
public:
    ProviderSubscription() = default;
    ProviderSubscription(ProviderContainer* container, std::weak_ptr<bool> alive, quint64 id)
        : m_container(container)
        , m_alive(std::move(alive))
        , m_id(id)
    {
    }
    ProviderSubscription(ProviderSubscription&& other) noexcept { *this = std::move(other); }
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
    ProviderSubscription(ProviderSubscription const&) = delete;
    ProviderSubscription& operator=(ProviderSubscription const&) = delete;
    ~ProviderSubscription() { close(); }

    void close();
    bool active() const { return m_id != 0 && !m_alive.expired(); }
    // Leaves the listener registered for the life of the container.
    quint64 release()
    {
        auto id = m_id;
        m_id = 0;
        return id;
    }

private:
    ProviderContainer* m_container = nullptr;
    std::weak_ptr<bool> m_alive;
    quint64 m_id = 0;
};

enum class FireImmediately { No, Yes };

class ProviderContainer : public QObject {
    Q_OBJECT
public:
    explicit ProviderContainer(std::vector<Override> overrides = {}, QObject* parent = nullptr);
    ~ProviderContainer() override;

    // The container of the nearest ancestor (or the object itself) attached with `attachTo`.
    static ProviderContainer* of(QObject const* object);
    void attachTo(QObject* root);

    template <typename P> typename P::Value read(P const& provider);

    template <typename P> typename P::NotifierType& notifier(P const& provider);

    // Calls back with the previous value (none the first time) and the new one, until the
    // returned subscription is closed or dropped.
    template <typename P>
    [[nodiscard]] ProviderSubscription listen(P const& provider,
        std::function<void(typename P::Value const* previous, typename P::Value const& next)> callback,
        FireImmediately fire = FireImmediately::No, QObject* context = nullptr);

    // Calls back only when the selected slice of the value changes.
    template <typename P, typename Selector>
    [[nodiscard]] ProviderSubscription listenSelect(P const& provider, Selector selector,
        std::function<void(std::invoke_result_t<Selector, typename P::Value const&> const&)> callback,
        FireImmediately fire = FireImmediately::No, QObject* context = nullptr);

    // The data of an asynchronous provider once it has settled; rethrows its error. The
    // provider is kept alive while this waits.
    template <typename P> auto readFuture(P const& provider) -> QCoro::Task<typename P::DataType>;

    // Drops the provider's state (running its clean-ups) and rebuilds it: at once when
    // something watches it, otherwise at its next read.
    void invalidate(ProviderBase const& provider);
    template <detail::HashableKey K, typename P> void invalidate(ProviderFamily<K, P> const& family)
    {
        invalidateOrigin(family.origin());
    }

    bool exists(ProviderBase const& provider) const;
    // Runs the auto-disposals that are due now instead of at the next event-loop turn.
    void disposeUnused();

    // Internals used by refs, notifiers and elements.
    detail::ElementBase& elementFor(ProviderBase const& provider);
    detail::ElementBase& ensureBuilt(detail::ElementBase& element);
    void addDependency(detail::ElementBase& dependent, detail::ElementBase& source, std::function<bool()> selector);
    quint64 addListener(detail::ElementBase& element, std::function<void()> onChange, QObject* context);
    void removeListener(quint64 id);
    void valueChanged(detail::ElementBase& element);
    void invalidateElement(detail::ElementBase& element);
    void scheduleDisposeCheck(detail::ElementBase& element);
    std::weak_ptr<bool> aliveToken() const { return m_alive; }

private:
    void invalidateOrigin(void const* origin);
    void rebuild(detail::ElementBase& element);
    void runCleanups(detail::ElementBase& element);
    void enqueue(detail::ElementBase& element);
    void flush();
    void disposeElement(detail::ElementBase& element);
    void processDisposals();
    void removeDependent(detail::ElementBase& source, detail::ElementBase& dependent);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<Override> m_overrides;
    std::unordered_map<ProviderKey, std::unique_ptr<detail::ElementBase>, ProviderKeyHash> m_elements;
    std::unordered_map<quint64, detail::ElementBase*> m_listenerOwners;
    std::vector<detail::ElementBase*> m_queue;
    std::unordered_set<detail::ElementBase*> m_pendingDisposal;
    bool m_disposalPosted = false;
    bool m_flushing = false;
    quint64 m_nextListenerId = 1;
};

} // namespace tessarin::state
