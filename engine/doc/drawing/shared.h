#pragma once
// Equality of values that holders share behind immutable references.

#include "engine/base/cow.h"

namespace vellomar::doc {

// Two optional shared values are equal when both are absent, or both present and either
// the very same value or equal values.
template <class T> bool shared_equal(std::shared_ptr<T const> const& a, std::shared_ptr<T const> const& b)
{
    if (base::same_object(a, b))
        return true;
    return a && b && *a == *b;
}

}
