#pragma once

// The answer of every open request of the detail panel and of the document workspace.
// Failures are values, never thrown: screens hand a result to a reveal or navigation
// function, which shows the opened tab or the failure's message.

#include <QString>

#include <exception>
#include <optional>

namespace tessarin::detail {

template <typename T> class OpenResult {
public:
    enum class Kind { OpenedNew, FocusedExisting, OpenCancelled, OpenUnsupported, OpenFailed };

    // A new tab was added and made active.
    static OpenResult OpenedNew(T value) { return OpenResult(Kind::OpenedNew, std::move(value), {}); }
    // A tab with the same id was open; it now holds the given item and is active.
    static OpenResult FocusedExisting(T value) { return OpenResult(Kind::FocusedExisting, std::move(value), {}); }
    static OpenResult OpenCancelled() { return OpenResult(Kind::OpenCancelled, std::nullopt, {}); }
    static OpenResult OpenUnsupported(QString message)
    {
        return OpenResult(Kind::OpenUnsupported, std::nullopt, std::move(message));
    }
    static OpenResult OpenFailed(QString message, std::exception_ptr error = nullptr)
    {
        OpenResult result(Kind::OpenFailed, std::nullopt, std::move(message));
        result.m_error = std::move(error);
        return result;
    }

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::OpenedNew || m_kind == Kind::FocusedExisting; }
    bool isOpenedNew() const { return m_kind == Kind::OpenedNew; }
    // The item of a success.
    std::optional<T> const& value() const { return m_value; }
    // The message of OpenUnsupported and OpenFailed.
    QString const& message() const { return m_message; }
    std::exception_ptr const& error() const { return m_error; }

private:
    OpenResult(Kind kind, std::optional<T> value, QString message)
        : m_kind(kind)
        , m_value(std::move(value))
        , m_message(std::move(message))
    {
    }

    Kind m_kind;
    std::optional<T> m_value;
    QString m_message;
    std::exception_ptr m_error;
};

} // namespace tessarin::detail
