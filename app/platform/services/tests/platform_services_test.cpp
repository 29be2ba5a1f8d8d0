#include "app/platform/services/platform_services.h"

#include <gtest/gtest.h>

namespace {

using namespace tessarin::services;
using Registry = PlatformServiceRegistry;

class FixedPackage : public PackageInformation {
public:
    QString appName() const override { return QStringLiteral("Tessarin"); }
    QString packageName() const override { return QStringLiteral("tessarin"); }
    QString version() const override { return QStringLiteral("1.2.3"); }
};

class SomethingElse : public PlatformService { };

TEST(PlatformServiceRegistry, AnswersEachKindByItsStateWithTheTextToShow)
{
    Registry registry;
    registry.add({ PlatformServiceKind::packageInformation, Registry::Availability::available,
        Registry::Behaviour::working, std::make_shared<FixedPackage>() });
    registry.add({ PlatformServiceKind::desktopWebViewWindows, Registry::Availability::unavailable });
    registry.add(
        { PlatformServiceKind::hostedAnalytics, Registry::Availability::available, Registry::Behaviour::noOp });
    registry.add({ PlatformServiceKind::urlLauncher, Registry::Availability::available, Registry::Behaviour::working,
        std::make_shared<SomethingElse>() });

    auto const package = registry.service<PackageInformation>(PlatformServiceKind::packageInformation);
    ASSERT_TRUE(package) << package.error().toStdString();
    EXPECT_EQ((*package)->version(), QStringLiteral("1.2.3"));
    EXPECT_TRUE(registry.require(PlatformServiceKind::hostedAnalytics));

    struct Case {
        PlatformServiceKind kind;
        char const* error;
    };
    for (Case const& c : {
             Case { PlatformServiceKind::secureStorage, "Platform service \"secure_storage\" is not registered" },
             Case { PlatformServiceKind::desktopWebViewWindows,
                 "Platform service \"desktop_web_view_windows\" is not available on this system" },
             Case { PlatformServiceKind::hostedAnalytics,
                 "Platform service \"hosted_analytics\" has no service object in this build" },
             Case { PlatformServiceKind::urlLauncher,
                 "Platform service \"url_launcher\" offers another interface than the one asked for" },
         }) {
        auto const answer = registry.service<PackageInformation>(c.kind);
        ASSERT_FALSE(answer) << c.error;
        EXPECT_EQ(answer.error(), QString::fromUtf8(c.error));
    }
}

TEST(PlatformServiceRegistry, KeepsTheRegistrationOrderAndReplacesInPlace)
{
    Registry registry;
    registry.add({ PlatformServiceKind::windowToFront });
    registry.add({ PlatformServiceKind::applicationLinks, Registry::Availability::unavailable });
    registry.add({ PlatformServiceKind::windowToFront, Registry::Availability::unavailable });
    registry.add({ PlatformServiceKind::applicationLinks });
    EXPECT_EQ(
        registry.keys(), (QStringList { QStringLiteral("window_to_front"), QStringLiteral("application_links") }));
    EXPECT_FALSE(registry.require(PlatformServiceKind::windowToFront));
    EXPECT_TRUE(registry.require(PlatformServiceKind::applicationLinks));
}

TEST(PlatformServiceRegistry, TheProcessRegistryIsEmptyUntilStartUpHandsOverTheHosts)
{
    tessarin::state::ProviderContainer container;
    auto const registry = container.read(platformServicesProvider);
    ASSERT_TRUE(registry);
    EXPECT_TRUE(registry->keys().isEmpty());
    EXPECT_FALSE(registry->require(PlatformServiceKind::packageInformation));
}

}
