#pragma once

// Pieces shared by the files that implement VersionStore; not part of the area's interface.

#include "app/core/versioning/version_store.h"
#include "app/platform/async/async_lock.h"

#include <QHash>
#include <memory>

namespace tessarin::versioning {

template <class F>
auto VersionStore::run(F job) -> QCoro::Task<typename std::invoke_result_t<F&, storage::Connection&>::value_type>
{
    using Value = typename std::invoke_result_t<F&, storage::Connection&>::value_type;
    auto result = co_await m_db.run(std::move(job));
    if (!result)
        throw VersionStoreError(result.error().message);
    if constexpr (!std::is_void_v<Value>)
        co_return std::move(*result);
}

template <class T> T need(storage::DbResult<T> result)
{
    if (!result)
        throw VersionStoreError(result.error().message);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Serialises the work on one blob digest across every store of the process: taking a blob
// (writing its file and counting the reference) and releasing it (dropping the reference and,
// at zero, the row and the file) never interleave, so a release cannot delete content that a
// concurrent commit of the same digest has just counted.
class DigestLockGuard {
public:
    DigestLockGuard(QString digest, std::shared_ptr<async::AsyncLock> lock, async::AsyncLock::Guard held);
    DigestLockGuard(DigestLockGuard&&) = default;
    DigestLockGuard& operator=(DigestLockGuard&&) = delete;
    ~DigestLockGuard();

private:
    QString m_digest;
    std::shared_ptr<async::AsyncLock> m_lock;
    async::AsyncLock::Guard m_held;
};

class DigestLocks {
public:
    using Guard = DigestLockGuard;
    static QCoro::Task<Guard> lock(QString digest);
    static int activeCount();
};

// The start-up maintenance's gate: commits wait on it while the maintenance runs, so the
// orphan collection never sees a blob file whose row a commit is about to write.
async::SharedFuture<void> maintenanceGate();
void setMaintenanceGate(async::SharedFuture<void> gate);

// "ver_", the epoch milliseconds, "_" and the first 8 characters of a random UUID.
QString newVersionId();

} // namespace tessarin::versioning
