#pragma once

// Provider definitions. A provider describes how to make one piece of state; the state
// itself lives in a ProviderContainer. Four kinds:
//   Provider<T>                 a value computed from other providers
//   NotifierProvider<N>         mutable state owned by a Notifier subclass N
//   AsyncProvider<T>            a value computed by a coroutine (loading / data / error)
//   AsyncNotifierProvider<N>    asynchronous state owned by an AsyncNotifier subclass N
// and ProviderFamily<K, P>, which makes one provider per key value.
//
// Providers are usually defined once, as namespace-level constants:
//   inline const Provider<int> answerProvider("answerProvider", [](Ref&) { return 42; });

#include "app/platform/state/async_value.h"
#include "app/platform/state/element.h"
#include "app/platform/state/ref.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <utility>

namespace tessarin::state {

class ProviderBase {
public:
    virtual ~ProviderBase() = default;

    ProviderKey const& key() const { return m_key; }
    QString const& name() const { return m_name; }
    Lifetime lifetime() const { return m_lifetime; }

    virtual std::unique_ptr<detail::ElementBase> createElement(ProviderContainer& container) const = 0;

protected:
    ProviderBase(QString name, Lifetime lifetime)
        : m_key { this, nullptr }
        , m_name(std::move(name))
        , m_lifetime(lifetime)
    {
    }
    ProviderBase(ProviderKey key, QString name, Lifetime lifetime)
        : m_key(std::move(key))
        , m_name(std::move(name))
        , m_lifetime(lifetime)
    {
    }
    // Copies keep the identity of the provider they were copied from.
    ProviderBase(ProviderBase const&) = default;
    ProviderBase& operator=(ProviderBase const&) = default;

private:
    ProviderKey m_key;
    QString m_name;
    Lifetime m_lifetime;
};

// Base of the state owners of NotifierProvider. `build` makes the first state (and runs
// again when a watched provider changes); the subclass's operations call `setState`.
template <typename T> class Notifier {
public:
    using State = T;
    virtual ~Notifier() = default;
    virtual T build() = 0;

    // Internal: called once by the container before the first build.
    void attach(std::shared_ptr<Ref> ref) { m_ref = std::move(ref); }

protected:
    Ref& ref() const { return *m_ref; }
    bool mounted() const { return m_ref && m_ref->mounted(); }
    T const& state() const;
    // May be called from any thread: off the container's thread the change is applied on
    // the container's thread on a later turn of its event loop (and dropped if the provider
    // has been disposed by then), so watchers are always called on the UI thread.
    void setState(T value);

private:
    std::shared_ptr<Ref> m_ref;
};

// Base of the state owners of AsyncNotifierProvider. `build` is a coroutine; while it runs
// the state is loading, keeping the previous data.
template <typename T> class AsyncNotifier {
public:
    using State = AsyncValue<T>;
    using DataType = T;
    virtual ~AsyncNotifier() = default;
    virtual QCoro::Task<T> build() = 0;

    void attach(std::shared_ptr<Ref> ref) { m_ref = std::move(ref); }

protected:
    Ref& ref() const { return *m_ref; }
    bool mounted() const { return m_ref && m_ref->mounted(); }
    AsyncValue<T> const& state() const;
    // Setting the state wins over a build still running: its result is dropped. From
    // another thread the change is applied on the container's thread, as for Notifier.
    void setState(AsyncValue<T> value);

private:
    std::shared_ptr<Ref> m_ref;
};

template <typename T> class Provider : public ProviderBase {
public:
    using Value = T;
    using Build = std::function<T(Ref&)>;

    Provider(QString name, Build build, Lifetime lifetime = Lifetime::AutoDispose)
        : ProviderBase(std::move(name), lifetime)
        , m_build(std::move(build))
    {
    }
    Provider(ProviderKey key, QString name, Lifetime lifetime, Build build)
        : ProviderBase(std::move(key), std::move(name), lifetime)
        , m_build(std::move(build))
    {
    }

    Provider withBuild(Build build) const
    {
        Provider copy = *this;
        copy.m_build = std::move(build);
        return copy;
    }

    std::unique_ptr<detail::ElementBase> createElement(ProviderContainer& container) const override;

private:
    Build m_build;
};

template <typename N> class NotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using Value = typename N::State;
    using Build = std::function<std::unique_ptr<N>()>;

    NotifierProvider(
        QString name, Lifetime lifetime = Lifetime::AutoDispose, Build factory = [] { return std::make_unique<N>(); })
        : ProviderBase(std::move(name), lifetime)
        , m_factory(std::move(factory))
    {
    }
    NotifierProvider(ProviderKey key, QString name, Lifetime lifetime, Build factory)
        : ProviderBase(std::move(key), std::move(name), lifetime)
        , m_factory(std::move(factory))
    {
    }

    NotifierProvider withBuild(Build factory) const
    {
        NotifierProvider copy = *this;
        copy.m_factory = std::move(factory);
        return copy;
    }

    std::unique_ptr<detail::ElementBase> createElement(ProviderContainer& container) const override;

private:
    Build m_factory;
};

template <typename T> class AsyncProvider : public ProviderBase {
public:
    using Value = AsyncValue<T>;
    using DataType = T;
    using Build = std::function<QCoro::Task<T>(Ref&)>;

    AsyncProvider(QString name, Build build, Lifetime lifetime = Lifetime::AutoDispose)
        : ProviderBase(std::move(name), lifetime)
        , m_build(std::move(build))
    {
    }
    AsyncProvider(ProviderKey key, QString name, Lifetime lifetime, Build build)
        : ProviderBase(std::move(key), std::move(name), lifetime)
        , m_build(std::move(build))
    {
    }

    AsyncProvider withBuild(Build build) const
    {
        AsyncProvider copy = *this;
        copy.m_build = std::move(build);
        return copy;
    }

    std::unique_ptr<detail::ElementBase> createElement(ProviderContainer& container) const override;

private:
    Build m_build;
};

template <typename N> class AsyncNotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using DataType = typename N::DataType;
    using Value = AsyncValue<DataType>;
    using Build = std::function<std::unique_ptr<N>()>;

    AsyncNotifierProvider(
        QString name, Lifetime lifetime = Lifetime::AutoDispose, Build factory = [] { return std::make_unique<N>(); })
        : ProviderBase(std::move(name), lifetime)
        , m_factory(std::move(factory))
    {
    }
    AsyncNotifierProvider(ProviderKey key, QString name, Lifetime lifetime, Build factory)
        : ProviderBase(std::move(key), std::move(name), lifetime)
        , m_factory(std::move(factory))
    {
    }

    AsyncNotifierProvider withBuild(Build factory) const
    {
        AsyncNotifierProvider copy = *this;
        copy.m_factory = std::move(factory);
        return copy;
    }

    std::unique_ptr<detail::ElementBase> createElement(ProviderContainer& container) const override;

private:
    Build m_factory;
};

// Replaces what a provider (or every member of a family) builds, for one container. The
// start-up sequence overrides the preferences provider with the store it loaded; tests
// override services with fakes.
struct Override {
    ProviderKey key;
    bool wholeFamily = false;
    std::function<std::unique_ptr<detail::ElementBase>(ProviderContainer&, ProviderBase const& requested)> make;
};

template <typename P> Override overrideWith(P const& provider, typename P::Build build)
{
    auto replacement = std::make_shared<P>(provider.withBuild(std::move(build)));
    return Override { provider.key(), false,
        [replacement](ProviderContainer& c, ProviderBase const&) { return replacement->createElement(c); } };
}

template <typename T> Override overrideWithValue(Provider<T> const& provider, T value)
{
    return overrideWith(provider, [value](Ref&) { return value; });
}

// One provider per key value; equal keys give equal providers, whose diagnostic name is
// the family's name followed by the key in parentheses.
template <detail::HashableKey K, typename P> class ProviderFamily {
public:
    using Member = P;
    using MakeBuild = std::function<typename P::Build(K const&)>;

    ProviderFamily(QString name, Lifetime lifetime, MakeBuild makeBuild)
        : m_name(std::move(name))
        , m_lifetime(lifetime)
        , m_makeBuild(std::move(makeBuild))
    {
    }
    ProviderFamily(ProviderFamily const&) = delete;
    ProviderFamily& operator=(ProviderFamily const&) = delete;

    P operator()(K const& key) const { return member(key, m_makeBuild(key)); }

    QString const& name() const { return m_name; }
    void const* origin() const { return this; }

    Override overrideWith(MakeBuild makeBuild) const
    {
        auto self = this;
        return Override { ProviderKey { this, nullptr }, true,
            [self, makeBuild](ProviderContainer& c, ProviderBase const& requested) {
                auto const& arg = static_cast<detail::FamilyArg<K> const&>(*requested.key().arg);
                return self->member(arg.key, makeBuild(arg.key)).createElement(c);
            } };
    }

private:
    P member(K const& key, typename P::Build build) const
    {
        auto arg = std::make_shared<detail::FamilyArg<K>>(key);
        QString name = m_name + QLatin1Char('(') + arg->describe() + QLatin1Char(')');
        return P(ProviderKey { this, std::move(arg) }, std::move(name), m_lifetime, std::move(build));
    }

    QString m_name;
    Lifetime m_lifetime;
    MakeBuild m_makeBuild;
};

} // namespace tessarin::state
