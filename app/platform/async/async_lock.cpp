#include "app/platform/async/async_lock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tessarin::async {

void AsyncLock::State::unlock()
{
    if (waiters.empty()) {
        locked = false;
        return;
    }
    // The lock stays taken: it now belongs to the first waiter.
    std::coroutine_handle<> next = waiters.front();
    waiters.pop_front();
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [next] { next.resume(); }, Qt::QueuedConnection);
    else
        next.resume();
}

} // namespace tessarin::async
