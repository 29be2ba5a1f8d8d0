#pragma once

// One page fetched for the assistant: a request with a time limit per exchange, an idle
// limit on the body, a cap on the bytes read (the rest is abandoned), a bound on the whole
// fetch, redirects checked hop by hop, and the run's cancellation. Any HTTP status comes
// back as a page; the caller decides what a status means.

#include "app/packages/agent_harness/cancel_token.h"
#include "app/packages/agent_harness/web/address_policy.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <expected>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace tessarin::agent_harness {

// The limits of the web tools, with the values the application uses.
struct WebSearchConfig {
    std::chrono::milliseconds timeout { 20000 };
    qint64 maxBytes = 2097152;
    qsizetype maxChars = 51200;
};

// A fetch never takes longer than this, however the server trickles its bytes.
inline constexpr std::chrono::milliseconds wholeFetchLimit { 120000 };

struct WebPage {
    QUrl url; // as asked for
    QUrl requestUrl; // as the client reports it with the response; the base for relative links
    int statusCode = 0;
    QString contentType; // lower case, without parameters; empty when absent
    QString body;
    bool truncated = false;
};

enum class FetchFailureKind { timeout, transport, refused, cancelled };

struct FetchFailure {
    FetchFailureKind kind = FetchFailureKind::transport;
    QString message; // the client's or the policy's text; the reason for a cancellation
};

using FetchOutcome = std::expected<WebPage, FetchFailure>;

struct HttpFetchRequest {
    QByteArray method = "GET";
    QUrl url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

struct FetchLimits {
    std::chrono::milliseconds timeout { 20000 }; // to the headers, and between body chunks
    qint64 maxBytes = 2097152;
    std::chrono::milliseconds whole = wholeFetchLimit;
    // None: the destination is not checked (a fixed service address, not one a model chose).
    std::optional<AddressPolicy> policy;
    bool followRedirects = true;
    CancelTokenPtr token;
};

// The body bytes as text: Latin-1 when the header names "iso-8859-1" or "latin1", UTF-8
// with replacement characters otherwise.
QString decodeWebBody(QByteArray const& bytes, QByteArray const& contentTypeHeader);
// The media type of a content-type header: before ";", trimmed, lower case.
QString mediaTypeOf(QByteArray const& contentTypeHeader);

// The request and the limits must outlive the call (callers await it at once).
QCoro::Task<FetchOutcome> fetchHttp(
    QNetworkAccessManager& network, HttpFetchRequest const& request, FetchLimits const& limits);

// A browser-like GET of a page; the limits must outlive the call.
QCoro::Task<FetchOutcome> loadWebPage(QNetworkAccessManager& network, QUrl url, FetchLimits const& limits);

// What one web_fetch call shares with the site handlers: its client and its limits.
struct WebFetchContext {
    QNetworkAccessManager* network = nullptr;
    FetchLimits limits;

    QCoro::Task<FetchOutcome> fetch(QUrl url) const { return loadWebPage(*network, std::move(url), limits); }
};

} // namespace tessarin::agent_harness
