#pragma once

// The container's record of one provider's state: its value, the providers it watches,
// the ones watching it, its listeners and its clean-ups. Private to the state area.

#include "app/platform/state/provider_key.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace tessarin::state {

class ProviderContainer;
class Ref;

// Auto-dispose state is dropped once nothing watches or listens to it; keep-alive state
// lives as long as its container.
enum class Lifetime { AutoDispose, KeepAlive };

namespace detail {

    struct Listener {
        quint64 id = 0;
        std::function<void()> onChange;
        QPointer<QObject> context; // the listener is silent once its context object is gone
        bool bound = false;
        QMetaObject::Connection contextConnection;
    };

    struct DependencyEdge {
        class ElementBase* source = nullptr;
        bool whole = false;
        // One per watched slice: recompute the slice and answer whether it changed.
        std::vector<std::function<bool()>> selectors;
    };

    class ElementBase {
    public:
        ElementBase(ProviderContainer& container, ProviderKey key, QString name, Lifetime lifetime);
        virtual ~ElementBase();
        ElementBase(ElementBase const&) = delete;
        ElementBase& operator=(ElementBase const&) = delete;

        ProviderContainer& container;
        ProviderKey const key;
        QString const name;
        Lifetime const lifetime;

        std::shared_ptr<Ref> ref;
        std::shared_ptr<void> notifier; // the notifier object of notifier providers

        std::vector<DependencyEdge> dependencies;
        std::vector<ElementBase*> dependents;
        std::vector<Listener> listeners;
        std::vector<std::function<void()>> disposeCallbacks;
        std::vector<quint64> ownedSubscriptions; // listens made through this element's ref

        bool built = false;
        bool dirty = false;
        bool building = false;
        bool queued = false;
        bool changed = false; // set by a build or setState that changed the value
        int notifying = 0; // listeners are being called; disposal waits until they return
        int depth = 0;

        bool hasSubscribers() const { return !listeners.empty() || !dependents.empty(); }

        // Computes the value; only the container calls it.
        virtual void build() = 0;
        // Called when the element goes away, after its clean-ups ran.
        virtual void teardown() { }
        // Called after every build, once the container has recorded it.
        virtual void afterBuild() { }
    };

} // namespace detail
} // namespace tessarin::state
