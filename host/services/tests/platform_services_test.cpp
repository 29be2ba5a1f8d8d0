#include "host/services/platform_services.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace tessarin::host;

TEST(PlatformServices, RegistersTwentyFiveServicesInTheirFixedOrder)
{
    PlatformServices services;
    std::vector<PlatformServiceKind> order;
    QStringList const keys = services.registerAll([&](PlatformServiceInfo const& info) { order.push_back(info.kind); });
    ASSERT_EQ(keys.size(), 25);
    EXPECT_EQ(keys.first(), QStringLiteral("application_links"));
    EXPECT_EQ(keys[12], QStringLiteral("secure_storage"));
    EXPECT_EQ(keys.last(), QStringLiteral("window_to_front"));
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(order[i]), i);
}

TEST(PlatformServices, MissingOrUnavailableServicesAnswerAClearError)
{
    PlatformServices services;
    auto const before = services.require(PlatformServiceKind::secureStorage);
    ASSERT_FALSE(before);
    EXPECT_EQ(before.error(), QStringLiteral("Platform service \"secure_storage\" is not registered"));

    services.registerAll();
    EXPECT_TRUE(services.require(PlatformServiceKind::secureStorage));
    EXPECT_TRUE(services.require(PlatformServiceKind::hostedAnalytics)); // a no-op facade, but present
    auto const webViews = services.require(PlatformServiceKind::desktopWebViewWindows);
    ASSERT_FALSE(webViews);
    EXPECT_EQ(webViews.error(),
        QStringLiteral("Platform service \"desktop_web_view_windows\" is not available on this system"));
}

TEST(PlatformServices, TheRegistryHandedToTheAppServesThePackageInformation)
{
    PlatformServices services;
    EXPECT_TRUE(services.registry()->keys().isEmpty());
    QStringList const keys = services.registerAll();
    auto const registry = services.registry();
    EXPECT_EQ(registry->keys(), keys);
    auto const package
        = registry->service<tessarin::services::PackageInformation>(PlatformServiceKind::packageInformation);
    ASSERT_TRUE(package) << package.error().toStdString();
    EXPECT_EQ((*package)->packageName(), QCoreApplication::applicationName());
    EXPECT_FALSE(registry->service<tessarin::services::PackageInformation>(PlatformServiceKind::desktopWebViewWindows));
}

}
