#pragma once

// The App's error kinds. Services throw them and screens or tools catch them at their edge;
// the display form of each kind is part of the interface, because tools hand these texts to
// models and screens strip or keep their prefixes:
//   ArgumentError   "Invalid argument(s): " + message
//   StateError      "Bad state: " + message
//   AppException    "Exception: " + message
//   TimeoutError    "TimeoutException: " + message
//   HttpClientError the message, or the status and body of the answer when there is none
// errorText() gives the display form of any caught exception.

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace tessarin::errors {

class AppError : public std::exception {
public:
    explicit AppError(QString message);

    QString const& message() const { return m_message; }
    // The text a user or a model sees for this failure.
    virtual QString displayText() const = 0;
    char const* what() const noexcept override;

private:
    QString m_message;
    mutable QByteArray m_what;
};

// A caller passed a value the operation cannot accept.
class ArgumentError : public AppError {
public:
    using AppError::AppError;
    QString displayText() const override;
};

// The operation cannot run in the current state (nobody signed in, store closed, ...).
class StateError : public AppError {
public:
    using AppError::AppError;
    QString displayText() const override;
};

// A general failure of a service, raised with a message.
class AppException : public AppError {
public:
    using AppError::AppError;
    QString displayText() const override;
};

// An operation that did not finish in its time.
class TimeoutError : public AppError {
public:
    using AppError::AppError;
    QString displayText() const override;
};

// A failed HTTP exchange: a network failure (no status) or an answer with a status of 400 or
// above, kept with its body so callers can map it to their own messages.
class HttpClientError : public AppError {
public:
    HttpClientError(QString message, std::optional<int> status = std::nullopt, QByteArray body = {}, QString url = {});

    std::optional<int> status() const { return m_status; }
    QByteArray const& body() const { return m_body; }
    QString const& url() const { return m_url; }
    QString displayText() const override;

    // How much of a body the display form shows; answers can be whole HTML pages.
    static constexpr qsizetype displayBodyLimit = 2000;

private:
    std::optional<int> m_status;
    QByteArray m_body;
    QString m_url;
};

// The display form of a caught exception: an AppError's displayText, another std::exception's
// what() read as UTF-8, and "Unknown error" for anything else.
QString errorText(std::exception_ptr const& error);
QString errorText(std::exception const& error);

// Removes the first "Exception: " from a failure text, as forms that show a service's
// message do.
QString withoutExceptionPrefix(QString const& text);

} // namespace tessarin::errors
