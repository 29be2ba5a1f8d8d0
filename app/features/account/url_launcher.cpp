#include "app/features/account/url_launcher.h"

#include <QDesktopServices>

namespace tessarin::account {

namespace {

    class DesktopUrlLauncher : public UrlLauncher {
    public:
        bool openUrl(QUrl const& url) override { return QDesktopServices::openUrl(url); }
    };

} // namespace

std::shared_ptr<UrlLauncher> desktopUrlLauncher() { return std::make_shared<DesktopUrlLauncher>(); }

} // namespace tessarin::account
