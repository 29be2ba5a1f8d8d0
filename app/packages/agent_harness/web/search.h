#pragma once

// The web search back end that needs no key: the query posted to DuckDuckGo's HTML endpoint
// and the results read out of the server-rendered page with the harness's HTML tokenizer.

#include "app/packages/agent_harness/web/fetch_types.h"

#include <QString>
#include <chrono>
#include <expected>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace tessarin::agent_harness {

struct WebSearchSource {
    QString title; // never empty
    QString url;
    std::optional<QString> snippet; // never empty when present
};

struct WebSearchResponse {
    std::vector<WebSearchSource> sources;
    bool hasSources() const { return !sources.empty(); }
};

struct WebSearchRequest {
    QString query;
    int count = 5;
    QNetworkAccessManager* client = nullptr; // the caller's, which also closes it
    std::chrono::milliseconds timeout { 20000 };
};

struct WebSearchException {
    QString provider;
    QString message;
};

// The default home of the endpoint; tests point the provider at a loopback server.
inline constexpr char defaultDuckDuckGoBase[] = "https://html.duckduckgo.com";
// The most of a result page that is read.
inline constexpr qint64 maxSearchPageBytes = 2097152;

class DuckDuckGoSearchProvider {
public:
    explicit DuckDuckGoSearchProvider(QUrl base = QUrl(QString::fromLatin1(defaultDuckDuckGoBase)));
    QString id() const { return QStringLiteral("duckduckgo"); }
    // The request must outlive the call.
    QCoro::Task<std::expected<WebSearchResponse, WebSearchException>> search(WebSearchRequest const& request) const;

private:
    QUrl m_base;
};

std::vector<WebSearchSource> parseDuckDuckGoResults(QString const& page, int count);
std::optional<QString> unwrapDuckDuckGoUrl(QString const& href);
bool isDuckDuckGoAnomalyPage(QString const& page);

} // namespace tessarin::agent_harness
