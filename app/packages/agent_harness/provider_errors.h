#pragma once

// The failures a provider request can end with. They are thrown inside the harness only
// and turned into the stream's final ErrorEvent by the request pipeline; formatProviderError
// gives each its user-facing text.

#include "app/packages/agent_harness/rate_limit.h"

#include <QString>
#include <QUrl>
#include <exception>
#include <optional>
#include <string>

namespace tessarin::agent_harness {

class ProviderFailure : public std::exception {
public:
    explicit ProviderFailure(QString message);
    QString const& message() const { return m_message; }
    char const* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The endpoint answered with something other than an event stream.
class ProviderHttpError : public ProviderFailure {
public:
    ProviderHttpError(int statusCode, QString body, QUrl url, std::optional<QString> location = std::nullopt,
        std::optional<RateLimitInfo> rateLimit = std::nullopt);

    int statusCode = 0;
    QString body;
    std::optional<RateLimitInfo> rateLimit;
    QUrl url;
    std::optional<QString> location;
    bool isHtmlAnswer = false;
    bool isJsonAnswer = false;
};

// Connection refused, reset, closed while receiving, bad host.
class NetworkClientError : public ProviderFailure {
public:
    NetworkClientError(QString message, QUrl url);
    QUrl url;
};

class TimeoutError : public ProviderFailure {
    using ProviderFailure::ProviderFailure;
};

// A protocol or state violation detected by a client; its message is the user-facing text.
class StateError : public ProviderFailure {
    using ProviderFailure::ProviderFailure;
};

// Text that is not what its format requires (JSON, UTF-8, an event beyond its size limit).
class FormatError : public ProviderFailure {
    using ProviderFailure::ProviderFailure;
};

class ArgumentError : public ProviderFailure {
public:
    ArgumentError(QString name, QString message);
};

// A send whose cancel token fired while it waited.
class AbortedError : public ProviderFailure {
public:
    AbortedError();
};

QString formatProviderError(std::exception_ptr const& error);

} // namespace tessarin::agent_harness
