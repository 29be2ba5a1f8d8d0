#pragma once
// An owned, deep-copied value behind a pointer: used where a record holds a record that
// can contain the holder again (a formatting change holds the formatting before it) or a
// large rarely-set record. Empty means the field is not set. Copies are deep; equality
// compares the values (empty equals only empty).

#include <memory>
#include <utility>

namespace vellomar::doc {

template <class T> class Box {
public:
    Box() = default;
    Box(T value)
        : m_ptr(std::make_unique<T>(std::move(value)))
    {
    }
    Box(Box const& other)
        : m_ptr(other.m_ptr ? std::make_unique<T>(*other.m_ptr) : nullptr)
    {
    }
    Box(Box&&) noexcept = default;
    Box& operator=(Box const& other)
    {
        if (this != &other)
            m_ptr = other.m_ptr ? std::make_unique<T>(*other.m_ptr) : nullptr;
        return *this;
    }
    Box& operator=(Box&&) noexcept = default;
    Box& operator=(T value)
    {
        m_ptr = std::make_unique<T>(std::move(value));
        return *this;
    }

    explicit operator bool() const { return m_ptr != nullptr; }
    bool has_value() const { return m_ptr != nullptr; }
    T& operator*() { return *m_ptr; }
    T const& operator*() const { return *m_ptr; }
    T* operator->() { return m_ptr.get(); }
    T const* operator->() const { return m_ptr.get(); }
    T* get() { return m_ptr.get(); }
    T const* get() const { return m_ptr.get(); }
    void reset() { m_ptr.reset(); }

    friend bool operator==(Box const& a, Box const& b)
    {
        if (!a.m_ptr || !b.m_ptr)
            return !a.m_ptr && !b.m_ptr;
        return *a.m_ptr == *b.m_ptr;
    }

private:
    std::unique_ptr<T> m_ptr;
};

}
