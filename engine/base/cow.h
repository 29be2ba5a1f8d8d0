#pragma once
// Copy on write for values shared between copies of a document. Shared model values are
// held by std::shared_ptr only (never weak pointers), so a use count of one means that no
// other owner exists and the value may be changed in place.

#include <atomic>
#include <memory>

namespace vellomar::base {

template <class T> using Shared = std::shared_ptr<T const>;

// True when `p` is the only owner of its value.
template <class T> bool is_unique(std::shared_ptr<T> const& p)
{
    if (p.use_count() != 1)
        return false;
    // Another thread may just have released its reference; the fence makes its earlier
    // reads of the value happen before our writes.
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

// The value of `p` for change: shared values are copied first, so other owners keep
// seeing the old value. An empty pointer gets a default-constructed value.
template <class T> T& make_mut(std::shared_ptr<T>& p)
{
    if (!p)
        p = std::make_shared<T>();
    else if (!is_unique(p))
        p = std::make_shared<T>(*p);
    return *p;
}

template <class T> T& make_mut(std::shared_ptr<T const>& p)
{
    std::shared_ptr<T> own;
    if (!p)
        own = std::make_shared<T>();
    else if (is_unique(p))
        own = std::const_pointer_cast<T>(p);
    else
        own = std::make_shared<T>(*p);
    p = own;
    return *own;
}

// Two shared values are the same when they are the very same object; equality checks
// use this to skip reading a value both sides share.
template <class T, class U> bool same_object(std::shared_ptr<T> const& a, std::shared_ptr<U> const& b)
{
    return a.get() == b.get();
}

}
