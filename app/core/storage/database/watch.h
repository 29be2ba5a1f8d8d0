#pragma once

// Watched queries: subscriptions that run their query again after writes to the tables
// they read, and the registry that matches writes to them.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace tessarin::storage {

class WatchRegistry;

// The live end of a watched query: while it exists the query runs again after writes to
// the tables it reads. Destroying it stops the watch; results still in flight are dropped.
class WatchSubscription : public QObject {
    Q_OBJECT
public:
    WatchSubscription(WatchRegistry* registry, QSet<QString> reads);
    ~WatchSubscription() override;

    QSet<QString> const& reads() const { return m_reads; }
    void setRerun(std::function<void()> rerun) { m_rerun = std::move(rerun); }
    void rerun()
    {
        if (m_rerun)
            m_rerun();
    }

private:
    QPointer<WatchRegistry> m_registry;
    QSet<QString> m_reads;
    std::function<void()> m_rerun;
};

using WatchHandle = std::unique_ptr<WatchSubscription>;

// Lives on the UI thread. Writes reported by the worker mark the watches whose read set
// they meet; the marked watches run again once, at the next turn of the event loop, however
// many writes came in between.
class WatchRegistry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void add(WatchSubscription* watch);
    void remove(WatchSubscription* watch);

public slots:
    void tablesWritten(QSet<QString> tables);

private:
    void flush();

    std::map<WatchSubscription*, bool> m_watches; // watch → marked
    bool m_flushQueued = false;
};

} // namespace tessarin::storage
