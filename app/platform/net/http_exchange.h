#pragma once

// One HTTP exchange over QtNetwork with the App's time limits: a connect limit until the
// request has been sent and an idle limit that every arrival of data re-arms. Redirects are
// not followed: a 3xx answer is handed back as it is. An answer whose body was cut short
// fails like no answer at all. Fails with errors::TimeoutError when a
// limit ran out and errors::HttpClientError (no status) when no answer arrived; the failure
// texts name the address without its query or credentials.

#include "app/platform/net/response_cache.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>
#include <chrono>
#include <optional>

namespace tessarin::net {

struct TimeLimits {
    std::optional<std::chrono::milliseconds> connect;
    std::optional<std::chrono::milliseconds> idle;
};

struct HttpCall {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

struct HttpAnswer {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
};

// Answers larger than this are refused rather than held in memory.
inline constexpr qint64 maxAnswerBytes = 64 * 1024 * 1024;

// The first value of a header, its name compared without case; empty when absent.
QByteArray headerValue(HttpHeaders const& headers, QByteArrayView name);

// `call` is read while the exchange runs, so the caller keeps it until the exchange is done
// (callers await it at once); nothing of it is copied.
QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager& network, HttpCall const& call, TimeLimits limits);

} // namespace tessarin::net
