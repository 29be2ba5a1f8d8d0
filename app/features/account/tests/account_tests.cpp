// The account against the fake backend: the user value, the failure sentences, sign-up and
// sign-in, OAuth2 through the fake's provider page, verification and reset through the
// fake's outbox, renaming, deletion and the stream of the signed-in user.

#include "app/features/account/friendly_auth_error.h"
#include "app/features/account/tests/account_fixture.h"
#include "app/platform/errors/errors.h"
#include "app/shared/records/records_error.h"

#include <QTest>

using namespace tessarin;
using namespace tessarin::account;
using namespace tessarin::account::testing;

namespace {

QString failureText(std::exception_ptr const& error) { return errors::errorText(error); }

TEST(AppUserTest, ReadsTheUsersRecord)
{
    auto full = AppUser::fromRecord(Json::parse(
        R"({"id":"u1","email":"a@b.c","name":"Ana","verified":true,"avatar":"me.png","is_superuser":true})"));
    EXPECT_EQ(full.toString(), u"AppUser(id: u1, email: a@b.c, name: Ana, verified: true)"_qs);
    ASSERT_TRUE(full.resolvedAvatarUrl());
    EXPECT_TRUE(full.resolvedAvatarUrl()->toString().endsWith(u"/api/files/users/u1/me.png"_qs));

    auto bare = AppUser::fromRecord(Json::parse(R"({"verified":"true","avatar":"","email":null})"));
    EXPECT_EQ(bare.id, QString());
    EXPECT_EQ(bare.email, QString());
    EXPECT_EQ(bare.name, QString());
    EXPECT_FALSE(bare.verified);
    EXPECT_FALSE(bare.resolvedAvatarUrl());
}

TEST(FriendlyAuthErrorTest, MapsEveryKindOfFailure)
{
    auto backend = [](int status, char const* message) {
        Json body = message ? Json { { "message", message } } : Json::object();
        return std::make_exception_ptr(records::RecordsError(status, body, QUrl(u"http://x/api"_qs)));
    };
    QString const incorrect = u"Email or password is incorrect."_qs;
    QString const details = u"Please check your details and try again."_qs;
    QString const expired = u"Your session expired. Please sign in again."_qs;
    QString const unreachable = u"Cannot reach the server. Check your internet connection and try again."_qs;
    QString const trouble = u"The server is having trouble. Please try again shortly."_qs;
    QString const whileSigningIn = u"Something went wrong while signing in. Please try again."_qs;
    QString const timedOut = u"The request timed out. Please try again."_qs;
    QString const generic = u"Something went wrong. Please try again."_qs;
    struct Case {
        std::exception_ptr error;
        QString expected;
    };
    Case const cases[] = {
        { std::make_exception_ptr(errors::TimeoutError(u"slow"_qs)), timedOut },
        { backend(0, nullptr), unreachable },
        { backend(400, "Failed to AUTHENTICATE."), incorrect },
        { backend(400, "Failed to load the submitted data."), details },
        { backend(400, nullptr), details },
        { backend(401, nullptr), expired },
        { backend(403, nullptr), expired },
        { backend(404, nullptr), u"Account not found."_qs },
        { backend(429, nullptr), u"Too many attempts. Please wait a moment and try again."_qs },
        { backend(500, nullptr), trouble },
        { backend(503, nullptr), trouble },
        { backend(402, nullptr), whileSigningIn },
        { backend(405, nullptr), whileSigningIn },
        { backend(499, nullptr), whileSigningIn },
        { backend(-1, nullptr), whileSigningIn },
        { std::make_exception_ptr(std::runtime_error("Failed host lookup: 'x'")), unreachable },
        { std::make_exception_ptr(std::runtime_error("Socket closed")), unreachable },
        { std::make_exception_ptr(std::runtime_error("You are OFFLINE")), unreachable },
        { std::make_exception_ptr(std::runtime_error("Connection refused")), unreachable },
        { std::make_exception_ptr(std::runtime_error("network down")), unreachable },
        { std::make_exception_ptr(std::runtime_error("the call timed out")), timedOut },
        { std::make_exception_ptr(std::runtime_error("TimeoutException")), timedOut },
        { std::make_exception_ptr(std::runtime_error("odd")), generic },
        { std::make_exception_ptr(42), generic },
        // Wrapped texts of verification and reset failures go by their words alone.
        { std::make_exception_ptr(errors::AppException(u"Failed to send reset email: 404 Not found"_qs)), generic },
    };
    for (auto const& c : cases)
        EXPECT_EQ(friendlyAuthError(c.error), c.expected) << failureText(c.error).toStdString();
}

TEST_F(AccountTest, SignUpCreatesTheAccountAndSignsIn)
{
    client();
    EXPECT_EQ(settledUser(), std::nullopt);
    auto outcome = run(userAuth().signUpWithEmailPassword(u" new@b.c "_qs, u" Nia "_qs, u"new-password"_qs));
    ASSERT_FALSE(outcome.error) << failureText(outcome.error).toStdString();
    auto user = settledUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email, u"new@b.c"_qs);
    EXPECT_EQ(user->name, u"Nia"_qs);
    EXPECT_FALSE(user->verified);

    // The body keeps its fields in the backend's documented order.
    for (auto const& request : server.requests()) {
        if (request.method != "POST" || request.path != "/api/collections/users/records")
            continue;
        std::vector<std::string> keys;
        Json body = Json::parse(request.body);
        for (auto const& item : body.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys,
            (std::vector<std::string> {
                "email", "emailVisibility", "name", "verified", "password", "passwordConfirm" }));
    }
    EXPECT_EQ(requestsTo("/api/collections/users/auth-with-password"), 1u);
}

TEST_F(AccountTest, SignInStoresTheSessionAndSignOutClearsIt)
{
    signIn();
    auto user = settledUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, u"u1"_qs);
    EXPECT_EQ(records::readPersistedPbToken(), client()->authStore().token());
    EXPECT_FALSE(records::readPersistedPbToken().isEmpty());

    ASSERT_FALSE(run(userAuth().logOut()).error);
    EXPECT_EQ(settledUser(), std::nullopt);
    EXPECT_TRUE(records::readPersistedPbToken().isEmpty());
}

TEST_F(AccountTest, AWrongPasswordIsReportedAsIncorrect)
{
    client();
    auto outcome = run(userAuth().signInWithEmailPassword(u"a@b.c"_qs, u"not-the-password"_qs));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(friendlyAuthError(outcome.error), u"Email or password is incorrect."_qs);
    // The failure's own text never carries the password.
    EXPECT_FALSE(failureText(outcome.error).contains(u"not-the-password"_qs));
    EXPECT_EQ(settledUser(), std::nullopt);
}

TEST_F(AccountTest, GoogleSignInGoesThroughTheBrowserAndTheRelay)
{
    client();
    auto outcome = run(userAuth().signInWithGoogle());
    ASSERT_FALSE(outcome.error) << failureText(outcome.error).toStdString();
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_TRUE(launcher->opened[0].query().contains(u"state="_qs));
    auto user = settledUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, u"u2"_qs);
    // A first-time account keeps its e-mail from other users.
    for (auto const& request : server.requests()) {
        if (request.path == "/api/collections/users/auth-with-oauth2")
            EXPECT_EQ(Json::parse(request.body)["createData"], Json({ { "emailVisibility", false } }));
    }
}

TEST_F(AccountTest, GoogleSignInFailuresReachTheCaller)
{
    client();
    launcher->opens = false;
    auto notOpened = run(userAuth().signInWithGoogle());
    ASSERT_TRUE(notOpened.error);
    EXPECT_TRUE(failureText(notOpened.error).startsWith(u"Could not launch http"_qs));

    launcher->opens = true;
    launcher->denyWith = u"access_denied"_qs;
    auto denied = run(userAuth().signInWithGoogle());
    ASSERT_TRUE(denied.error);
    EXPECT_TRUE(failureText(denied.error).contains(u"access_denied"_qs));
    EXPECT_EQ(settledUser(), std::nullopt);
}

class ShortOAuthWait : public AccountTest {
protected:
    std::vector<state::Override> overrides() override
    {
        oauthWait = std::chrono::milliseconds(300);
        return AccountTest::overrides();
    }
};

TEST_F(ShortOAuthWait, AnUnfinishedBrowserStepEndsWithTheTimeLimit)
{
    client();
    launcher->browse = false;
    auto outcome = run(userAuth().signInWithGoogle());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(friendlyAuthError(outcome.error), u"The request timed out. Please try again."_qs);
}

TEST_F(AccountTest, VerificationAndResetGoThroughTheOutbox)
{
    client();
    auto signedOut = run(userAuth().resendVerificationEmail());
    ASSERT_TRUE(signedOut.error);
    EXPECT_EQ(failureText(signedOut.error), u"Exception: Not authenticated"_qs);
    EXPECT_EQ(control("GET", "/_fake/outbox").size(), 0u);

    signIn();
    ASSERT_FALSE(run(userAuth().resendVerificationEmail()).error);
    Json outbox = control("GET", "/_fake/outbox");
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0]["kind"], "verification");
    QString token = QString::fromStdString(outbox[0]["token"].get<std::string>());
    ASSERT_FALSE(run(userAuth().verifyEmail(token)).error);
    auto user = settledUser();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->verified);

    auto reused = run(userAuth().verifyEmail(token));
    ASSERT_TRUE(reused.error);
    EXPECT_EQ(friendlyAuthError(reused.error), u"Please check your details and try again."_qs);

    ASSERT_FALSE(run(userAuth().sendPasswordResetEmail(u"  a@b.c "_qs)).error);
    outbox = control("GET", "/_fake/outbox");
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[1]["kind"], "passwordReset");
    EXPECT_EQ(outbox[1]["to"], "a@b.c");
}

TEST_F(AccountTest, RenamingChecksTheNameBeforeAsking)
{
    auto repo = repository();
    auto signedOut = run(repo->updateName(u"Ana"_qs));
    EXPECT_EQ(failureText(signedOut.error), u"Bad state: No user is currently signed in."_qs);

    signIn();
    size_t before = server.requests().size();
    struct Case {
        QString name;
        QString error;
    };
    Case const refused[] = {
        { u"   "_qs, u"Invalid argument(s): Name cannot be empty"_qs },
        { QString(41, u'é'), u"Invalid argument(s): Name too long (max 40)"_qs },
    };
    for (auto const& c : refused)
        EXPECT_EQ(failureText(run(repo->updateName(c.name)).error), c.error);
    EXPECT_EQ(server.requests().size(), before);

    // Changes of the sign-in above reach listeners on a later turn; let them pass first.
    QCoreApplication::processEvents();
    std::vector<std::optional<AppUser>> seen;
    QObject context;
    repo->authStateChanges(&context, [&](std::optional<AppUser> const& user) { seen.push_back(user); });
    ASSERT_EQ(seen.size(), 1u);
    QString forty = u"  "_qs + QString(40, u'x') + u" "_qs;
    auto renamed = run(repo->updateName(forty));
    ASSERT_TRUE(renamed.value);
    EXPECT_EQ(renamed.value->name, QString(40, u'x'));
    EXPECT_EQ(repo->currentUser()->name, QString(40, u'x'));
    // Once directly and once through the session's change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 3; }, 2000)) << seen.size();
    EXPECT_EQ(seen[1]->name, QString(40, u'x'));
}

TEST_F(AccountTest, DeletingTheAccountRemovesTheRecordAndSignsOut)
{
    auto repo = repository();
    ASSERT_FALSE(run(repo->deleteAccount()).error);
    EXPECT_EQ(requestsTo("/api/collections/users/records/u1"), 0u);

    signIn();
    ASSERT_FALSE(run(repo->deleteAccount()).error);
    EXPECT_EQ(requestsTo("/api/collections/users/records/u1"), 1u);
    EXPECT_FALSE(repo->currentUser());
    EXPECT_EQ(settledUser(), std::nullopt);
    auto again = run(userAuth().signInWithEmailPassword(u"a@b.c"_qs, u"first-password"_qs));
    EXPECT_TRUE(again.error);
}

TEST_F(AccountTest, TheCurrentUserFollowsTheSession)
{
    client();
    EXPECT_FALSE(run(container->readFuture(currentUserProvider)).value.value());
    auto subscription = container->listen(currentUserProvider, [](auto const*, auto const&) {});
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->read(currentUserSnapshotProvider).has_value(); }, 2000));
    EXPECT_EQ(container->read(currentUserSnapshotProvider)->id, u"u1"_qs);

    // A new subscriber hears of the user at once, without any change.
    std::vector<std::optional<AppUser>> seen;
    QObject context;
    repository()->authStateChanges(&context, [&](std::optional<AppUser> const& user) { seen.push_back(user); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->id, u"u1"_qs);

    ASSERT_FALSE(run(userAuth().logOut()).error);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->read(currentUserSnapshotProvider).has_value(); }, 2000));
}

} // namespace
