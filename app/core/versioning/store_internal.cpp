#include "app/core/versioning/store_internal.h"

#include <QDateTime>
#include <QUuid>

namespace tessarin::versioning {

namespace {

    // Only ever touched on the main thread, where every store operation runs.
    QHash<QString, std::shared_ptr<async::AsyncLock>>& digestLockTable()
    {
        static QHash<QString, std::shared_ptr<async::AsyncLock>> table;
        return table;
    }

    async::SharedFuture<void>& gateSlot()
    {
        static async::SharedFuture<void> gate = [] {
            async::SharedPromise<void> open;
            open.setValue();
            return open.future();
        }();
        return gate;
    }

} // namespace

DigestLockGuard::DigestLockGuard(QString digest, std::shared_ptr<async::AsyncLock> lock, async::AsyncLock::Guard held)
    : m_digest(std::move(digest))
    , m_lock(std::move(lock))
    , m_held(std::move(held))
{
}

DigestLockGuard::~DigestLockGuard()
{
    if (!m_lock)
        return;
    m_held.release();
    auto& table = digestLockTable();
    auto it = table.find(m_digest);
    if (it != table.end() && it->get() == m_lock.get() && !m_lock->isLocked() && m_lock->waiting() == 0)
        table.erase(it);
}

QCoro::Task<DigestLocks::Guard> DigestLocks::lock(QString digest)
{
    auto& table = digestLockTable();
    auto& slot = table[digest];
    if (!slot)
        slot = std::make_shared<async::AsyncLock>();
    std::shared_ptr<async::AsyncLock> lock = slot;
    auto held = co_await lock->lock();
    co_return Guard(std::move(digest), std::move(lock), std::move(held));
}

int DigestLocks::activeCount() { return static_cast<int>(digestLockTable().size()); }

async::SharedFuture<void> maintenanceGate() { return gateSlot(); }

void setMaintenanceGate(async::SharedFuture<void> gate) { gateSlot() = std::move(gate); }

QString newVersionId()
{
    return QStringLiteral("ver_%1_%2")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
}

} // namespace tessarin::versioning
