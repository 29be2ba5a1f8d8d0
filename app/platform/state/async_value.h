#pragma once

// The state of an asynchronous provider: loading, data or error. A value that is
// reloading, or whose reload failed, keeps the data it had before, so a screen can go on
// showing the last good result while it shows a spinner or an error next to it.

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tessarin::state {

QString describeException(std::exception_ptr const& error);

template <typename T> class AsyncValue {
public:
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_value = std::move(value);
        return v;
    }
    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_error = std::move(error);
        return v;
    }

    // This value marked as loading again, keeping its data and its error.
    AsyncValue reloading() const
    {
        AsyncValue v = *this;
        v.m_loading = true;
        return v;
    }

    // This value with the data of `previous` kept when it has none of its own: an error or
    // a loading state that follows data still carries that data.
    AsyncValue withPrevious(AsyncValue const& previous) const
    {
        AsyncValue v = *this;
        if (!v.m_value && previous.m_value)
            v.m_value = previous.m_value;
        return v;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }
    // Fresh data: not loading and no error.
    bool isData() const { return !m_loading && !m_error && m_value.has_value(); }

    T const* valueOrNull() const { return m_value ? &*m_value : nullptr; }
    std::exception_ptr error() const { return m_error; }
    QString errorText() const { return m_error ? describeException(m_error) : QString(); }

    // The data; rethrows the error when there is no data, and fails while loading without data.
    T const& requireValue() const
    {
        if (m_value)
            return *m_value;
        if (m_error)
            std::rethrow_exception(m_error);
        throw std::logic_error("AsyncValue has no value yet");
    }

    // Picks one branch: an error wins over data, and data wins over loading, so a failed
    // reload shows its error and a plain reload keeps showing the previous data.
    template <typename Data, typename Error, typename Loading>
    auto when(Data&& onData, Error&& onError, Loading&& onLoading) const
    {
        if (m_error)
            return onError(m_error);
        if (m_value)
            return onData(*m_value);
        return onLoading();
    }

    friend bool operator==(AsyncValue const& a, AsyncValue const& b)
    {
        if (a.m_loading != b.m_loading || a.m_error != b.m_error || a.m_value.has_value() != b.m_value.has_value())
            return false;
        if constexpr (requires(T const& x) { x == x; })
            return !a.m_value || *a.m_value == *b.m_value;
        else
            return !a.m_value; // values that cannot be compared always count as changed
    }

private:
    bool m_loading = true;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

} // namespace tessarin::state
