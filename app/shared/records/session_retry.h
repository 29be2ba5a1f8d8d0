#pragma once

// Runs one backend call and, when the backend refuses it because of the session (401 or
// 403), renews the session once and runs the call again. A refresh refused with 401 or 403
// ends the session; any other failure reaches the caller unchanged.

#include "app/shared/records/records_client.h"
#include "app/shared/records/records_error.h"

#include <QCoro/QCoroTask>
#include <exception>
#include <functional>

namespace tessarin::records {

template <typename T> QCoro::Task<T> withSessionRetry(RecordsClient& client, std::function<QCoro::Task<T>()> call)
{
    bool refused = false;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await call();
            co_return;
        } else {
            co_return co_await call();
        }
    } catch (RecordsError const& error) {
        if (!error.isSessionRefusal())
            throw;
        refused = true;
    }
    Q_ASSERT(refused);
    try {
        co_await client.authRefresh();
    } catch (RecordsError const& error) {
        if (error.isSessionRefusal())
            client.authStore().clear();
        throw;
    }
    if constexpr (std::is_void_v<T>) {
        co_await call();
    } else {
        co_return co_await call();
    }
}

} // namespace tessarin::records
