#include "app/platform/state/elements.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <QVariant>
#include <algorithm>

Q_LOGGING_CATEGORY(lcState, "tessarin.state")

namespace tessarin::state {

namespace {
    char const* const containerProperty = "_tessarin_provider_container";

    template <typename F> void guarded(QString const& name, char const* what, F&& f)
    {
        try {
            f();
        } catch (std::exception const& e) {
            qCWarning(lcState) << what << "of" << name << "failed:" << e.what();
        } catch (...) {
            qCWarning(lcState) << what << "of" << name << "failed";
        }
    }
} // namespace

QString describeException(std::exception_ptr const& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (std::exception const& e) {
        return QString::fromUtf8(e.what());
    } catch (QString const& s) {
        return s;
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

namespace detail {
    ElementBase::ElementBase(ProviderContainer& c, ProviderKey k, QString n, Lifetime l)
        : container(c)
        , key(std::move(k))
        , name(std::move(n))
        , lifetime(l)
    {
    }
    ElementBase::~ElementBase() = default;
} // namespace detail

Ref::Ref(ProviderContainer& container, detail::ElementBase& element, QString name)
    : m_container(&container)
    , m_element(&element)
    , m_name(std::move(name))
{
}

detail::ElementBase& Ref::element() const
{
    if (!m_element)
        throw ProviderDisposedError(m_name);
    return *m_element;
}

ProviderContainer& Ref::container() const
{
    if (!m_element)
        throw ProviderDisposedError(m_name);
    return *m_container;
}

void Ref::onDispose(std::function<void()> callback) { element().disposeCallbacks.push_back(std::move(callback)); }

void Ref::invalidateSelf() { container().invalidateElement(element()); }

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept
{
    if (this != &other) {
        close();
        m_container = other.m_container;
        m_alive = std::move(other.m_alive);
        m_id = other.release();
    }
    return *this;
}

void ProviderSubscription::close()
{
    if (m_id != 0 && !m_alive.expired())
        m_container->removeListener(m_id);
    m_id = 0;
}

ProviderContainer::ProviderContainer(std::vector<Override> overrides, QObject* parent)
    : QObject(parent)
    , m_overrides(std::move(overrides))
{
}

ProviderContainer::~ProviderContainer()
{
    // Subscriptions and coroutines that outlive the container must find it gone.
    m_alive.reset();
    m_queue.clear();
    m_pendingDisposal.clear();
    // Refs are detached first: a clean-up that reaches for another provider now fails
    // (and is logged) instead of rebuilding state in a container that is going away.
    for (auto& [key, element] : m_elements)
        element->ref->detach();
    for (auto& [key, element] : m_elements) {
        runCleanups(*element);
        for (auto const& l : element->listeners)
            QObject::disconnect(l.contextConnection);
    }
    for (auto& [key, element] : m_elements)
        element->teardown();
    m_elements.clear();
}

ProviderContainer* ProviderContainer::of(QObject const* object)
{
    for (; object; object = object->parent()) {
        auto value = object->property(containerProperty);
        if (value.isValid())
            if (auto* c = qobject_cast<ProviderContainer*>(value.value<QObject*>()))
                return c;
    }
    return nullptr;
}

void ProviderContainer::attachTo(QObject* root)
{
    root->setProperty(containerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

detail::ElementBase& ProviderContainer::elementFor(ProviderBase const& provider)
{
    auto found = m_elements.find(provider.key());
    if (found != m_elements.end())
        return *found->second;

    // An override of one family member wins over an override of its whole family.
    Override const* chosen = nullptr;
    for (auto const& o : m_overrides) {
        if (!o.wholeFamily && o.key == provider.key()) {
            chosen = &o;
            break;
        }
        if (o.wholeFamily && !chosen && provider.key().arg && o.key.origin == provider.key().origin)
            chosen = &o;
    }
    std::unique_ptr<detail::ElementBase> element;
    if (chosen)
        element = chosen->make(*this, provider);
    if (!element)
        element = provider.createElement(*this);
    element->ref = std::make_shared<Ref>(*this, *element, element->name);
    auto& stored = *element;
    m_elements.emplace(provider.key(), std::move(element));
    return stored;
}

detail::ElementBase& ProviderContainer::ensureBuilt(detail::ElementBase& element)
{
    if (element.building)
        throw CircularDependencyError(element.name);
    if (!element.built || element.dirty)
        rebuild(element);
    return element;
}

void ProviderContainer::rebuild(detail::ElementBase& element)
{
    runCleanups(element);
    auto previous = std::move(element.dependencies);
    element.dependencies.clear();
    element.changed = false;
    element.building = true;
    element.build();
    element.building = false;

    for (auto const& edge : previous) {
        bool const kept = std::ranges::any_of(
            element.dependencies, [&](detail::DependencyEdge const& e) { return e.source == edge.source; });
        if (!kept)
            removeDependent(*edge.source, element);
    }
    int depth = 0;
    for (auto const& edge : element.dependencies)
        depth = std::max(depth, edge.source->depth + 1);
    element.depth = depth;

    bool const first = !element.built;
    element.built = true;
    element.dirty = false;
    if (!first && element.changed)
        valueChanged(element);
    element.afterBuild();
}

void ProviderContainer::runCleanups(detail::ElementBase& element)
{
    auto callbacks = std::move(element.disposeCallbacks);
    element.disposeCallbacks.clear();
    for (auto& cb : callbacks)
        guarded(element.name, "clean-up", cb);
    auto subscriptions = std::move(element.ownedSubscriptions);
    element.ownedSubscriptions.clear();
    if (!m_alive)
        return;
    for (auto id : subscriptions)
        removeListener(id);
}

void ProviderContainer::addDependency(
    detail::ElementBase& dependent, detail::ElementBase& source, std::function<bool()> selector)
{
    auto edge = std::ranges::find_if(
        dependent.dependencies, [&](detail::DependencyEdge const& e) { return e.source == &source; });
    if (edge == dependent.dependencies.end()) {
        dependent.dependencies.push_back({ &source, false, {} });
        edge = dependent.dependencies.end() - 1;
    }
    if (selector)
        edge->selectors.push_back(std::move(selector));
    else
        edge->whole = true;
    if (std::ranges::find(source.dependents, &dependent) == source.dependents.end())
        source.dependents.push_back(&dependent);
    m_pendingDisposal.erase(&source);
}

void ProviderContainer::removeDependent(detail::ElementBase& source, detail::ElementBase& dependent)
{
    std::erase(source.dependents, &dependent);
    scheduleDisposeCheck(source);
}

quint64 ProviderContainer::addListener(detail::ElementBase& element, std::function<void()> onChange, QObject* context)
{
    quint64 const id = m_nextListenerId++;
    detail::Listener listener { id, std::move(onChange), context, context != nullptr, {} };
    if (context)
        listener.contextConnection = connect(context, &QObject::destroyed, this, [this, id] { removeListener(id); });
    element.listeners.push_back(std::move(listener));
    m_listenerOwners.emplace(id, &element);
    m_pendingDisposal.erase(&element);
    return id;
}

void ProviderContainer::removeListener(quint64 id)
{
    auto owner = m_listenerOwners.find(id);
    if (owner == m_listenerOwners.end())
        return;
    auto& element = *owner->second;
    m_listenerOwners.erase(owner);
    auto it = std::ranges::find_if(element.listeners, [&](detail::Listener const& l) { return l.id == id; });
    if (it != element.listeners.end()) {
        QObject::disconnect(it->contextConnection);
        element.listeners.erase(it);
    }
    scheduleDisposeCheck(element);
}

void ProviderContainer::valueChanged(detail::ElementBase& element)
{
    // Listeners are widgets and notifiers of the UI thread; a change from a worker thread
    // has to be queued to the container's thread by its caller.
    Q_ASSERT_X(QThread::currentThread() == thread(), "ProviderContainer", "state changed off the container's thread");
    // Dependents first, so that a listener reading one of them sees it rebuilt.
    auto const dependents = element.dependents;
    for (auto* dependent : dependents) {
        auto edge = std::ranges::find_if(
            dependent->dependencies, [&](detail::DependencyEdge const& e) { return e.source == &element; });
        if (edge == dependent->dependencies.end())
            continue;
        bool affected = edge->whole;
        for (auto& selector : edge->selectors)
            affected = selector() || affected;
        if (affected && !dependent->dirty) {
            dependent->dirty = true;
            if (dependent->hasSubscribers())
                enqueue(*dependent);
        }
    }

    // A listener may run a nested event loop (a modal file dialog), in which the disposal
    // of this element, unwatched meanwhile, could otherwise run under this loop's feet.
    struct Notifying {
        detail::ElementBase& element;
        Notifying(detail::ElementBase& e)
            : element(e)
        {
            ++element.notifying;
        }
        ~Notifying() { --element.notifying; }
    } notifying { element };
    std::vector<quint64> ids;
    for (auto const& l : element.listeners)
        ids.push_back(l.id);
    for (auto id : ids) {
        auto it = std::ranges::find_if(element.listeners, [&](detail::Listener const& l) { return l.id == id; });
        if (it == element.listeners.end() || (it->bound && !it->context))
            continue;
        auto callback = it->onChange; // the listener may remove itself while it runs
        guarded(element.name, "listener", callback);
    }
    if (element.notifying == 1 && !element.hasSubscribers())
        scheduleDisposeCheck(element);
    flush();
}

void ProviderContainer::enqueue(detail::ElementBase& element)
{
    if (element.queued)
        return;
    element.queued = true;
    m_queue.push_back(&element);
}

void ProviderContainer::flush()
{
    if (m_flushing)
        return;
    m_flushing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset { m_flushing };
    // Shallow elements first: an element rebuilds once, after everything it watches.
    while (!m_queue.empty()) {
        auto next = std::ranges::min_element(
            m_queue, [](detail::ElementBase* a, detail::ElementBase* b) { return a->depth < b->depth; });
        auto* element = *next;
        m_queue.erase(next);
        element->queued = false;
        if (element->dirty)
            rebuild(*element);
    }
}

void ProviderContainer::invalidate(ProviderBase const& provider)
{
    auto found = m_elements.find(provider.key());
    if (found != m_elements.end())
        invalidateElement(*found->second);
}

void ProviderContainer::invalidateOrigin(void const* origin)
{
    std::vector<detail::ElementBase*> members;
    for (auto& [key, element] : m_elements)
        if (key.origin == origin)
            members.push_back(element.get());
    for (auto* element : members)
        invalidateElement(*element);
}

void ProviderContainer::invalidateElement(detail::ElementBase& element)
{
    if (!element.built)
        return;
    // The old state's clean-ups run now, even when the rebuild waits for the next read.
    runCleanups(element);
    element.dirty = true;
    if (element.hasSubscribers()) {
        enqueue(element);
        flush();
    }
}

bool ProviderContainer::exists(ProviderBase const& provider) const { return m_elements.contains(provider.key()); }

void ProviderContainer::scheduleDisposeCheck(detail::ElementBase& element)
{
    if (!m_alive || element.lifetime != Lifetime::AutoDispose || element.hasSubscribers())
        return;
    m_pendingDisposal.insert(&element);
    if (m_disposalPosted)
        return;
    m_disposalPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { processDisposals(); }, Qt::QueuedConnection);
}

void ProviderContainer::disposeUnused() { processDisposals(); }

void ProviderContainer::processDisposals()
{
    m_disposalPosted = false;
    while (!m_pendingDisposal.empty()) {
        auto* element = *m_pendingDisposal.begin();
        m_pendingDisposal.erase(m_pendingDisposal.begin());
        // An element still calling its listeners is checked again when they have returned.
        if (element->lifetime == Lifetime::AutoDispose && !element->hasSubscribers() && !element->building
            && element->notifying == 0)
            disposeElement(*element);
    }
}

void ProviderContainer::disposeElement(detail::ElementBase& element)
{
    runCleanups(element);
    auto dependencies = std::move(element.dependencies);
    element.dependencies.clear();
    for (auto const& edge : dependencies)
        removeDependent(*edge.source, element);
    std::erase(m_queue, &element);
    m_pendingDisposal.erase(&element);
    element.ref->detach();
    element.teardown();
    ProviderKey const key = element.key; // the element goes with its map entry
    m_elements.erase(key);
}

} // namespace tessarin::state
