// The sign-in gate in a window with an overlay host and a router: the three outcomes of the
// sheet, the action running once, and the sign-in and sign-up addresses.

#include "app/features/account/require_auth.h"
#include "app/features/account/tests/account_fixture.h"
#include "app/platform/overlay/overlay.h"
#include "app/platform/router/router.h"

#include <QTest>

using namespace tessarin;
using namespace tessarin::account;
using namespace tessarin::account::testing;

namespace {

class RequireAuthTest : public AccountTest {
protected:
    std::vector<state::Override> overrides() override
    {
        auto list = AccountTest::overrides();
        list.push_back(state::overrideWithValue(authFormFactoryProvider, AuthFormFactory([this](AuthFormOptions o) {
            form = std::move(o);
            return new QWidget;
        })));
        return list;
    }

    void SetUp() override
    {
        AccountTest::SetUp();
        std::vector<router::RouteNode> routes;
        for (char const* path : { "/", "/regulations", "/login", "/signup" })
            routes.push_back(router::Route {
                .path = QString::fromLatin1(path), .builder = [](router::RouteState const&) { return new QWidget; } });
        nav = std::make_unique<router::Router>(router::RouterConfig { routes, {}, 5, QStringLiteral("/"), {} });
        window.resize(900, 700);
        nav->attachTo(&window);
        host = overlay::OverlayHost::install(&window);
        client();
    }
    void TearDown() override
    {
        nav.reset();
        AccountTest::TearDown();
    }

    // Starts the gate; the sheet is up when this returns (unless a user is signed in).
    QCoro::Task<bool> gate()
    {
        return requireAuth(&window, *container, u"Sign in to save regulations to your library."_qs, [this] { ++ran; });
    }
    bool pending() { return container->read(pendingAuthIntentProvider).has_value(); }

    QWidget window;
    std::unique_ptr<router::Router> nav;
    overlay::OverlayHost* host = nullptr;
    std::optional<AuthFormOptions> form;
    int ran = 0;
};

TEST_F(RequireAuthTest, ASignedInUserPassesAtOnce)
{
    signIn();
    settledUser();
    EXPECT_EQ(run(gate()).value, true);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(form);
    EXPECT_EQ(host->current(), nullptr);
}

TEST_F(RequireAuthTest, SigningInInTheSheetRunsTheWaitingActionOnce)
{
    auto task = gate();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->reason, u"Sign in to save regulations to your library."_qs);
    EXPECT_TRUE(form->showHeader);
    EXPECT_FALSE(form->autofocus);
    EXPECT_TRUE(pending());
    signIn();
    form->onSignedIn();
    EXPECT_EQ(run(std::move(task)).value, true);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(pending());
}

TEST_F(RequireAuthTest, ADismissedSheetRunsNothing)
{
    auto task = gate();
    ASSERT_NE(host->current(), nullptr);
    host->pop();
    EXPECT_EQ(run(std::move(task)).value, false);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(pending());
}

TEST_F(RequireAuthTest, CreatingAnAccountLeadsToSignUpWithTheWayBack)
{
    nav->go(u"/regulations?q=tax"_qs);
    auto task = gate();
    form->onCreateAccount();
    EXPECT_EQ(run(std::move(task)).value, false);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(pending());
    EXPECT_EQ(nav->location().path(), u"/signup"_qs);
    EXPECT_EQ(nav->location().queryValue(u"next"_qs), u"/regulations?q=tax"_qs);
    EXPECT_EQ(withNext(u"/signup"_qs, u"/regulations?q=tax"_qs), u"/signup?next=%2Fregulations%3Fq%3Dtax"_qs);

    nav->go(u"/"_qs);
    auto again = gate();
    form->onCreateAccount();
    run(std::move(again));
    EXPECT_EQ(nav->location().toString(), u"/signup"_qs);
}

TEST_F(RequireAuthTest, SignInAddressesKeepTheCurrentLocation)
{
    EXPECT_EQ(signInLocation(&window), u"/login"_qs);
    nav->go(u"/regulations?q=a b"_qs);
    EXPECT_EQ(currentLocationForSignIn(&window), nav->location().toString());
    EXPECT_TRUE(signInLocation(&window).startsWith(u"/login?next=%2Fregulations%3Fq%3Da"_qs));
    QObject outside;
    EXPECT_EQ(currentLocationForSignIn(&outside), u"/"_qs);
    EXPECT_EQ(withNext(u"/login"_qs, u"/settings"_qs), u"/login?next=%2Fsettings"_qs);
    EXPECT_EQ(withNext(u"/login"_qs, u"/a b~é"_qs), u"/login?next=%2Fa+b~%C3%A9"_qs);
}

} // namespace
