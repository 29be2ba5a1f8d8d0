#include "app/core/storage/database/watch.h"

#include <QTimer>
#include <vector>

namespace tessarin::storage {

WatchSubscription::WatchSubscription(WatchRegistry* registry, QSet<QString> reads)
    : m_registry(registry)
    , m_reads(std::move(reads))
{
    if (m_registry)
        m_registry->add(this);
}

WatchSubscription::~WatchSubscription()
{
    if (m_registry)
        m_registry->remove(this);
}

void WatchRegistry::add(WatchSubscription* watch) { m_watches[watch] = false; }

void WatchRegistry::remove(WatchSubscription* watch) { m_watches.erase(watch); }

void WatchRegistry::tablesWritten(QSet<QString> tables)
{
    bool any = false;
    for (auto& [watch, marked] : m_watches)
        if (watch->reads().intersects(tables)) {
            marked = true;
            any = true;
        }
    if (any && !m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, [this] { flush(); });
    }
}

void WatchRegistry::flush()
{
    m_flushQueued = false;
    std::vector<WatchSubscription*> due;
    for (auto& [watch, marked] : m_watches)
        if (std::exchange(marked, false))
            due.push_back(watch);
    for (auto* watch : due)
        if (m_watches.contains(watch))
            watch->rerun();
}

} // namespace tessarin::storage
