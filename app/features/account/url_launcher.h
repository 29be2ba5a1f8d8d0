#pragma once

// Opens an address in the user's browser. Sign-in through an OAuth2 provider goes through this
// interface so tests and tools can answer the provider's page themselves.

#include <QUrl>
#include <memory>

namespace tessarin::account {

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // False when no application could take the address.
    virtual bool openUrl(QUrl const& url) = 0;
};

// The desktop's own opener (QDesktopServices).
std::shared_ptr<UrlLauncher> desktopUrlLauncher();

} // namespace tessarin::account
