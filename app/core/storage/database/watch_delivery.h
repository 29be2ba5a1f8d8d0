#pragma once

// How a watched query feeds an asynchronous notifier: the first result completes the
// notifier's build, later ones replace its state. A failed run becomes `Error` carrying the
// database's message, thrown from the build or held as the error state.

#include "app/core/storage/database/connection.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/state/state.h"

#include <exception>
#include <memory>

namespace tessarin::storage {

// `later` gets each later result as a state value; it decides whether the notifier still
// takes it.
template <class T, class Error, class Later>
auto watchDelivery(std::shared_ptr<async::SharedPromise<T>> first, Later later)
{
    auto delivered = std::make_shared<bool>(false);
    return [first = std::move(first), later = std::move(later), delivered](DbResult<T> result) {
        if (!*delivered) {
            *delivered = true;
            if (result)
                first->setValue(std::move(*result));
            else
                first->setException(std::make_exception_ptr(Error(result.error().message)));
            return;
        }
        later(result ? state::AsyncValue<T>::data(std::move(*result))
                     : state::AsyncValue<T>::error(std::make_exception_ptr(Error(result.error().message))));
    };
}

} // namespace tessarin::storage
