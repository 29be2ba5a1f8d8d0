#pragma once

// Sites whose pages are better read from their own API than scraped. Each handler answers a
// URL it serves, or nothing, and the web_fetch tool then fetches the page itself.

#include "app/packages/agent_harness/conversation.h"
#include "app/packages/agent_harness/web/fetch_types.h"

#include <memory>

namespace tessarin::agent_harness {

struct WebFetchResult {
    QString markdown;
    QString source; // shown in the fetch footer
};

class WebSiteHandler {
public:
    virtual ~WebSiteHandler() = default;
    virtual QString id() const = 0;
    // The context must outlive the call.
    virtual QCoro::Task<std::optional<WebFetchResult>> tryFetch(QUrl url, WebFetchContext const& context) const = 0;
};

// The package registry's site: "https://pub.dev" unless a test points it elsewhere.
inline constexpr char defaultPackageRegistryBase[] = "https://pub.dev";

// Package pages (any page under /packages/NAME) answered from the registry's JSON API.
class PackageRegistryHandler final : public WebSiteHandler {
public:
    explicit PackageRegistryHandler(QUrl base = QUrl(QString::fromLatin1(defaultPackageRegistryBase)));
    QString id() const override { return m_base.host(); }
    QCoro::Task<std::optional<WebFetchResult>> tryFetch(QUrl url, WebFetchContext const& context) const override;

private:
    QUrl m_base;
};

std::vector<std::shared_ptr<WebSiteHandler const>> defaultWebSiteHandlers(QUrl registryBase);

// The layout of a package page, from the package object and the score (when there is one).
QString renderPackagePage(Json const& package, std::optional<Json> const& score);
// 1234567 as "1,234,567".
QString formatCount(qint64 value);

} // namespace tessarin::agent_harness
