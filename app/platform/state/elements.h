#pragma once

// Typed element records and the template members of providers, notifiers, refs and the
// container. Included through state.h.

#include "app/platform/state/container.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QThread>
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace tessarin::state::detail {

template <typename T> bool sameValue(std::optional<T> const& old, T const& next)
{
    if (!old)
        return false;
    if constexpr (std::equality_comparable<T>)
        return *old == next;
    else
        return false; // values that cannot be compared always count as changed
}

template <typename T> class ValueElement : public ElementBase {
public:
    using ElementBase::ElementBase;

    std::optional<T> value;
    std::optional<T> previous;
    std::exception_ptr error;

    T const& requireValue() const
    {
        if (error)
            std::rethrow_exception(error);
        if (!value)
            throw std::logic_error("Provider has no value: " + name.toStdString());
        return *value;
    }

    // Records a value. Inside a build the container notifies afterwards; outside a build
    // (a notifier's setState, an asynchronous result) it notifies now.
    void setValue(T next)
    {
        bool const isChange = error || !sameValue(value, next);
        previous = std::move(value);
        value = std::move(next);
        error = nullptr;
        if (!isChange)
            return;
        changed = true;
        if (built && !building)
            container.valueChanged(*this);
    }

    void setError(std::exception_ptr e)
    {
        previous = std::move(value);
        value.reset();
        error = std::move(e);
        changed = true;
        if (built && !building)
            container.valueChanged(*this);
    }
};

template <typename T> class SyncElement final : public ValueElement<T> {
public:
    SyncElement(ProviderContainer& c, ProviderKey key, QString name, Lifetime lifetime, std::function<T(Ref&)> build)
        : ValueElement<T>(c, std::move(key), std::move(name), lifetime)
        , m_build(std::move(build))
    {
    }

    void build() override
    {
        try {
            this->setValue(m_build(*this->ref));
        } catch (...) {
            this->setError(std::current_exception());
        }
    }

private:
    std::function<T(Ref&)> m_build;
};

// Shared between an asynchronous element and the coroutines working for it, which may
// outlive it: they find the element gone and drop their result.
struct AsyncCore {
    ElementBase* element = nullptr;
    QString name;
    std::vector<std::coroutine_handle<>> waiters;

    void resumeWaiters()
    {
        auto pending = std::move(waiters);
        waiters.clear();
        for (auto h : pending)
            h.resume();
    }
};

// Suspends until the element settles (data or error) or goes away. It has a constructor
// and is awaited as a named object: g++ 12 destroys an aggregate-initialised temporary
// awaiter twice when it is awaited inside a loop.
struct SettleAwaiter {
    explicit SettleAwaiter(std::shared_ptr<AsyncCore> c)
        : core(std::move(c))
    {
    }
    std::shared_ptr<AsyncCore> core;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { core->waiters.push_back(h); }
    void await_resume() const
    {
        if (!core->element)
            throw ProviderDisposedError(core->name);
    }
};

class AsyncElementBase {
public:
    virtual ~AsyncElementBase() = default;
    virtual std::shared_ptr<AsyncCore> core() const = 0;
};

template <typename T> class AsyncElement final : public ValueElement<AsyncValue<T>>, public AsyncElementBase {
public:
    using Build = std::function<QCoro::Task<T>(Ref&)>;

    AsyncElement(ProviderContainer& c, ProviderKey key, QString name, Lifetime lifetime, Build build)
        : ValueElement<AsyncValue<T>>(c, std::move(key), std::move(name), lifetime)
        , m_build(std::move(build))
        , m_core(std::make_shared<AsyncCore>())
    {
        m_core->element = this;
        m_core->name = this->name;
    }
    ~AsyncElement() override { teardown(); }

    std::shared_ptr<AsyncCore> core() const override { return m_core; }

    void build() override
    {
        quint64 const generation = ++m_generation;
        this->setValue(this->value ? this->value->reloading() : AsyncValue<T>::loading());
        QCoro::Task<T> task;
        try {
            task = m_build(*this->ref);
        } catch (...) {
            complete(generation, std::nullopt, std::current_exception());
            return;
        }
        auto job = std::make_shared<Job>(Job { m_core, generation, std::move(task), this->notifier, this->ref });
        run(job);
    }

    void teardown() override
    {
        if (!m_core->element)
            return;
        m_core->element = nullptr;
        m_core->resumeWaiters();
    }

    // A state set by the notifier wins over a build still running.
    void setExternal(AsyncValue<T> next)
    {
        ++m_generation;
        this->setValue(std::move(next));
        if (m_core->element && !this->value->isLoading())
            m_core->resumeWaiters();
    }

    void complete(quint64 generation, std::optional<T> data, std::exception_ptr error)
    {
        if (generation != m_generation)
            return;
        if (this->building && !this->built) {
            // The first build settled before it returned (its data was already at hand).
            // Applied now, the result would become the provider's first value without any
            // change, so a listener attached right after the build would never hear of it;
            // applied on the next turn of the event loop, it is a change from loading to the
            // result like any other. A rebuild needs no such delay: the container reports
            // its change to the listeners already attached once the rebuild is recorded.
            deferCompletion(generation, std::move(data), std::move(error));
            return;
        }
        AsyncValue<T> next
            = data ? AsyncValue<T>::data(std::move(*data)) : AsyncValue<T>::error(error).withPrevious(*this->value);
        this->setValue(std::move(next));
        if (!this->building && m_core->element)
            m_core->resumeWaiters();
    }

    void afterBuild() override
    {
        if (this->value && !this->value->isLoading())
            m_core->resumeWaiters();
    }

private:
    // One build in flight. It holds the notifier and the ref alive for as long as the build
    // coroutine may use them, and it is owned by the coroutine that waits for the build.
    struct Job {
        std::shared_ptr<AsyncCore> core;
        quint64 generation;
        QCoro::Task<T> task;
        std::shared_ptr<void> keepNotifier;
        std::shared_ptr<Ref> keepRef;
    };

    static QCoro::Task<void> run(std::shared_ptr<Job> job)
    {
        std::optional<T> data;
        std::exception_ptr error;
        try {
            data.emplace(co_await job->task);
        } catch (...) {
            error = std::current_exception();
        }
        if (job->core->element)
            static_cast<AsyncElement*>(job->core->element)->complete(job->generation, std::move(data), error);
    }

    // Queued to the container, so it is dropped with the container; a disposed element or a
    // newer build drops it too.
    void deferCompletion(quint64 generation, std::optional<T> data, std::exception_ptr error)
    {
        auto result
            = std::make_shared<std::pair<std::optional<T>, std::exception_ptr>>(std::move(data), std::move(error));
        std::weak_ptr<AsyncCore> weakCore = m_core;
        QMetaObject::invokeMethod(
            &this->container,
            [weakCore, generation, result] {
                auto core = weakCore.lock();
                if (core && core->element)
                    static_cast<AsyncElement*>(core->element)
                        ->complete(generation, std::move(result->first), std::move(result->second));
            },
            Qt::QueuedConnection);
    }

    Build m_build;
    std::shared_ptr<AsyncCore> m_core;
    quint64 m_generation = 0;
};

template <typename T> ValueElement<T>& valueElement(ElementBase& e)
{
    auto* typed = dynamic_cast<ValueElement<T>*>(&e);
    if (!typed)
        throw std::logic_error("Provider holds another type of value: " + e.name.toStdString());
    return *typed;
}

template <typename N> N& notifierOf(ElementBase& e)
{
    if (!e.notifier)
        throw std::logic_error("Provider has no notifier: " + e.name.toStdString());
    return *static_cast<N*>(e.notifier.get());
}

template <typename N> N& ensureNotifier(Ref& ref, std::function<std::unique_ptr<N>()> const& factory)
{
    auto& element = ref.element();
    if (!element.notifier) {
        std::shared_ptr<N> created(factory());
        created->attach(ref.shared_from_this());
        element.notifier = created;
    }
    return *static_cast<N*>(element.notifier.get());
}

// A change made on another thread than the container's is queued to the container's
// thread; it is applied there only if the provider is still mounted, so no listener runs
// off the UI thread and no disposed provider is touched. Answers whether it was queued.
inline bool queueToContainerThread(std::shared_ptr<Ref> const& ref, std::function<void(Ref&)> apply)
{
    ProviderContainer* home = ref ? ref->home() : nullptr;
    if (!home || QThread::currentThread() == home->thread())
        return false;
    std::weak_ptr<Ref> weak = ref;
    QMetaObject::invokeMethod(
        home,
        [weak, apply = std::move(apply)] {
            if (auto r = weak.lock(); r && r->mounted())
                apply(*r);
        },
        Qt::QueuedConnection);
    return true;
}

template <typename T> QCoro::Task<T> awaitData(std::shared_ptr<AsyncCore> core)
{
    while (true) {
        if (!core->element)
            throw ProviderDisposedError(core->name);
        auto& element = static_cast<AsyncElement<T>&>(*core->element);
        element.container.ensureBuilt(element);
        AsyncValue<T> const& current = element.requireValue();
        if (!current.isLoading()) {
            if (current.hasError())
                std::rethrow_exception(current.error());
            co_return current.requireValue();
        }
        SettleAwaiter settled(core);
        co_await settled;
    }
}

template <typename T>
QCoro::Task<T> awaitDataKeeping(std::shared_ptr<AsyncCore> core, std::shared_ptr<ProviderSubscription> keep)
{
    T data = co_await awaitData<T>(core);
    keep->close();
    co_return data;
}

} // namespace tessarin::state::detail

namespace tessarin::state {

template <typename T>
std::unique_ptr<detail::ElementBase> Provider<T>::createElement(ProviderContainer& container) const
{
    return std::make_unique<detail::SyncElement<T>>(container, key(), name(), lifetime(), m_build);
}

template <typename N>
std::unique_ptr<detail::ElementBase> NotifierProvider<N>::createElement(ProviderContainer& container) const
{
    auto factory = m_factory;
    return std::make_unique<detail::SyncElement<Value>>(container, key(), name(), lifetime(),
        [factory](Ref& ref) -> Value { return detail::ensureNotifier<N>(ref, factory).build(); });
}

template <typename T>
std::unique_ptr<detail::ElementBase> AsyncProvider<T>::createElement(ProviderContainer& container) const
{
    return std::make_unique<detail::AsyncElement<T>>(container, key(), name(), lifetime(), m_build);
}

template <typename N>
std::unique_ptr<detail::ElementBase> AsyncNotifierProvider<N>::createElement(ProviderContainer& container) const
{
    auto factory = m_factory;
    return std::make_unique<detail::AsyncElement<DataType>>(container, key(), name(), lifetime(),
        [factory](Ref& ref) -> QCoro::Task<DataType> { return detail::ensureNotifier<N>(ref, factory).build(); });
}

template <typename T> T const& Notifier<T>::state() const
{
    return detail::valueElement<T>(m_ref->element()).requireValue();
}

template <typename T> void Notifier<T>::setState(T value)
{
    auto shared = std::make_shared<T>(std::move(value));
    auto apply = [shared](Ref& ref) { detail::valueElement<T>(ref.element()).setValue(std::move(*shared)); };
    if (!detail::queueToContainerThread(m_ref, apply))
        apply(*m_ref);
}

template <typename T> AsyncValue<T> const& AsyncNotifier<T>::state() const
{
    return detail::valueElement<AsyncValue<T>>(m_ref->element()).requireValue();
}

template <typename T> void AsyncNotifier<T>::setState(AsyncValue<T> value)
{
    auto shared = std::make_shared<AsyncValue<T>>(std::move(value));
    auto apply = [shared](Ref& ref) {
        auto& element = static_cast<detail::AsyncElement<T>&>(detail::valueElement<AsyncValue<T>>(ref.element()));
        element.setExternal(std::move(*shared));
    };
    if (!detail::queueToContainerThread(m_ref, apply))
        apply(*m_ref);
}

// ---- container

template <typename P> typename P::Value ProviderContainer::read(P const& provider)
{
    auto& element = elementFor(provider);
    struct DisposeCheck {
        ProviderContainer* c;
        detail::ElementBase* e;
        ~DisposeCheck() { c->scheduleDisposeCheck(*e); }
    } check { this, &element };
    ensureBuilt(element);
    return detail::valueElement<typename P::Value>(element).requireValue();
}

template <typename P> typename P::NotifierType& ProviderContainer::notifier(P const& provider)
{
    auto& element = ensureBuilt(elementFor(provider));
    scheduleDisposeCheck(element);
    return detail::notifierOf<typename P::NotifierType>(element);
}

template <typename P>
ProviderSubscription ProviderContainer::listen(P const& provider,
    std::function<void(typename P::Value const*, typename P::Value const&)> callback, FireImmediately fire,
    QObject* context)
{
    using V = typename P::Value;
    auto& element = detail::valueElement<V>(ensureBuilt(elementFor(provider)));
    auto* e = &element;
    quint64 id = addListener(
        element,
        [e, callback] {
            if (e->value)
                callback(e->previous ? &*e->previous : nullptr, *e->value);
        },
        context);
    ProviderSubscription subscription(this, m_alive, id);
    if (fire == FireImmediately::Yes && element.value)
        callback(nullptr, *element.value);
    return subscription;
}

template <typename P, typename Selector>
ProviderSubscription ProviderContainer::listenSelect(P const& provider, Selector selector,
    std::function<void(std::invoke_result_t<Selector, typename P::Value const&> const&)> callback, FireImmediately fire,
    QObject* context)
{
    using V = typename P::Value;
    using S = std::decay_t<std::invoke_result_t<Selector, V const&>>;
    auto& element = detail::valueElement<V>(ensureBuilt(elementFor(provider)));
    auto last = std::make_shared<std::optional<S>>();
    if (element.value)
        *last = selector(*element.value);
    auto* e = &element;
    quint64 id = addListener(
        element,
        [e, selector, last, callback] {
            if (!e->value)
                return;
            S slice = selector(*e->value);
            if (*last && **last == slice)
                return;
            *last = slice;
            callback(slice);
        },
        context);
    ProviderSubscription subscription(this, m_alive, id);
    if (fire == FireImmediately::Yes && *last)
        callback(**last);
    return subscription;
}

template <typename P> auto ProviderContainer::readFuture(P const& provider) -> QCoro::Task<typename P::DataType>
{
    using T = typename P::DataType;
    // Listening keeps an auto-dispose provider alive until its data arrives.
    auto keepAlive = std::make_shared<ProviderSubscription>(
        listen(provider, [](typename P::Value const*, typename P::Value const&) {}));
    auto& element = elementFor(provider);
    auto core = dynamic_cast<detail::AsyncElementBase&>(element).core();
    return detail::awaitDataKeeping<T>(core, keepAlive);
}

// ---- ref

template <typename P> typename P::Value Ref::watch(P const& provider)
{
    auto& self = element();
    auto& source = container().elementFor(provider);
    container().addDependency(self, source, {});
    container().ensureBuilt(source);
    return detail::valueElement<typename P::Value>(source).requireValue();
}

template <typename P, typename Selector> auto Ref::select(P const& provider, Selector selector)
{
    using V = typename P::Value;
    using S = std::decay_t<std::invoke_result_t<Selector, V const&>>;
    auto& self = element();
    auto& source = detail::valueElement<V>(container().ensureBuilt(container().elementFor(provider)));
    auto last = std::make_shared<std::optional<S>>();
    S slice = selector(source.requireValue());
    *last = slice;
    auto* src = &source;
    container().addDependency(self, source, [src, selector, last]() {
        if (!src->value)
            return true;
        S next = selector(*src->value);
        bool const changed = !*last || !(**last == next);
        *last = std::move(next);
        return changed;
    });
    return slice;
}

template <typename P> typename P::Value Ref::read(P const& provider)
{
    element();
    return container().read(provider);
}

template <typename P> typename P::NotifierType& Ref::notifier(P const& provider)
{
    element();
    return container().notifier(provider);
}

template <typename P, typename Callback> void Ref::listen(P const& provider, Callback callback)
{
    auto& self = element();
    auto subscription = container().listen(provider, std::move(callback));
    self.ownedSubscriptions.push_back(subscription.release());
}

template <typename P> auto Ref::watchFuture(P const& provider) -> QCoro::Task<typename P::DataType>
{
    using T = typename P::DataType;
    auto& self = element();
    auto& source = container().elementFor(provider);
    container().addDependency(self, source, {});
    container().ensureBuilt(source);
    return detail::awaitData<T>(dynamic_cast<detail::AsyncElementBase&>(source).core());
}

template <typename P> void Ref::invalidate(P const& provider)
{
    element();
    container().invalidate(provider);
}

} // namespace tessarin::state
