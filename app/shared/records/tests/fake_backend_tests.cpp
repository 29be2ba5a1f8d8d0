// The fake backend driven through the real records client: the filters the binder writes,
// owner rules, paging, realtime with its reconnection, the OAuth2 sign-in relayed over
// realtime, the mail outbox, scripted answers and the request log.

#include "app/shared/records/filter.h"
#include "app/shared/records/oauth2.h"
#include "app/shared/records/realtime.h"
#include "app/shared/records/records_error.h"
#include "app/shared/records/tests/records_fixtures.h"
#include "app/shared/records/tools/fake-backend/backend/fake_backend.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

using namespace tessarin::records;
using namespace tessarin::records::testing;
using namespace tessarin::test_support;
using tessarin::fake_backend::FakeBackend;
using tessarin::values::Json;

namespace {

constexpr char const* seedText = R"({
  "users": [
    {"id": "u1", "email": "a@b.c", "password": "first-password", "verified": false},
    {"id": "u2", "email": "d@e.f", "password": "second-password", "verified": true}
  ],
  "collections": {
    "pages": [
      {"id": "p1", "title": "plain", "tags": ["a", "b"], "count": 1, "owner": "u1"},
      {"id": "p2", "title": "say \"hi\"", "tags": ["b"], "count": 2, "owner": "u2"},
      {"id": "p3", "title": "back\\slash", "tags": [], "count": 3, "owner": "u1"},
      {"id": "p4", "title": "ends\\", "tags": ["c"], "count": 4, "owner": "u2"},
      {"id": "p5", "title": "x\\\"y", "tags": ["a"], "count": 5, "owner": "u1"}
    ],
    "notes": [
      {"id": "n1", "text": "mine", "user": "u1"},
      {"id": "n2", "text": "theirs", "user": "u2"}
    ]
  },
  "owners": {"notes": "user"},
  "relations": {"pages": {"owner": "users"}},
  "oauth2": {"providers": ["fake"], "user": "u2"}
})";

ListOptions filtered(QString filter)
{
    ListOptions options;
    options.filter = std::move(filter);
    return options;
}

class FakeBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto created = FakeBackend::create(Json::parse(seedText));
        ASSERT_TRUE(created) << created.error();
        backend = std::move(*created);
        backend->install(server);
        server.start();
    }

    std::unique_ptr<RecordsClient> makeClient(ClientTimeouts timeouts = {})
    {
        auto store = std::make_shared<AuthStore>(std::make_shared<MemoryStorage>());
        return std::make_unique<RecordsClient>(QUrl(QString::fromStdString(server.origin())), store, timeouts);
    }

    std::unique_ptr<RecordsClient> signedIn(char const* email, char const* password)
    {
        auto client = makeClient();
        auto result = run(client->authWithPassword(QString::fromUtf8(email), QString::fromUtf8(password)));
        EXPECT_TRUE(result.value);
        return client;
    }

    // A control path of the fake, asked directly.
    Json control(std::string method, std::string target)
    {
        RecordedRequest request;
        request.method = std::move(method);
        request.target = target;
        auto question = target.find('?');
        request.path = target.substr(0, question);
        request.query = question == std::string::npos ? std::string() : target.substr(question + 1);
        return Json::parse(backend->answer(request).body());
    }

    std::set<std::string> idsOf(RecordList const& list)
    {
        std::set<std::string> ids;
        for (auto const& item : list.items)
            ids.insert(item["id"].get<std::string>());
        return ids;
    }

    TestServer server;
    std::unique_ptr<FakeBackend> backend;
};

TEST_F(FakeBackendTest, BoundFiltersSelectExactlyTheirRecords)
{
    struct Case {
        QString pattern;
        FilterParams params;
        std::set<std::string> expected;
    };
    Case const cases[] = {
        { u"title = {:v}"_qs, { { u"v"_qs, u"say \"hi\""_qs } }, { "p2" } },
        { u"title = {:v}"_qs, { { u"v"_qs, u"back\\slash"_qs } }, { "p3" } },
        { u"title = {:v}"_qs, { { u"v"_qs, u"x\\\"y"_qs } }, { "p5" } },
        // A search text loses its trailing backslash and finds a superset.
        { u"title ~ {:v}"_qs, { { u"v"_qs, u"ENDS\\"_qs } }, { "p4" } },
        // A value that tries to close its quote stays one literal text.
        { u"title = {:v}"_qs, { { u"v"_qs, u"\" || title != \""_qs } }, {} },
        { u"tags ?= {:v}"_qs, { { u"v"_qs, u"a"_qs } }, { "p1", "p5" } },
        { u"title ~ {:v}"_qs, { { u"v"_qs, u"%a%i%"_qs } }, { "p1", "p2" } },
        { u"title = {:a} || title = {:b}"_qs, { { u"a"_qs, u"plain"_qs }, { u"b"_qs, u"ends\\x"_qs } }, { "p1" } },
        { u"(tags ?= {:t} || count = {:n}) && owner = {:o}"_qs,
            { { u"t"_qs, u"b"_qs }, { u"n"_qs, qint64(5) }, { u"o"_qs, u"u1"_qs } }, { "p1", "p5" } },
        { u"owner != {:o} && count = {:n}"_qs, { { u"o"_qs, u"u1"_qs }, { u"n"_qs, qint64(4) } }, { "p4" } },
    };
    auto client = makeClient();
    for (auto const& test : cases) {
        auto bound = bindFilter(test.pattern, test.params);
        ASSERT_TRUE(bound && bound->text) << test.pattern.toStdString();
        auto list = run(client->getList(u"pages"_qs, filtered(*bound->text)));
        ASSERT_TRUE(list.value) << bound->text->toStdString();
        EXPECT_EQ(idsOf(*list.value), test.expected) << bound->text->toStdString();
    }
}

TEST_F(FakeBackendTest, FiltersTheBackendRefusesAnswer400)
{
    auto client = makeClient();
    QString const tooLong = u"title = \""_qs + QString(3500, u'x') + u'"';
    QStringList many;
    for (int i = 0; i < 201; ++i)
        many << u"count = 1"_qs;
    for (QString const& filter : { u"count > 1"_qs, u"title ="_qs, u"title = \"open"_qs, u"(title = \"a\""_qs,
             u"title !~ \"a\""_qs, tooLong, many.join(u" || "_qs) }) {
        auto list = run(client->getList(u"pages"_qs, filtered(filter)));
        auto const* error = list.errorAs<RecordsError>();
        ASSERT_NE(error, nullptr) << filter.left(40).toStdString();
        EXPECT_EQ(error->statusCode(), 400);
    }
}

TEST_F(FakeBackendTest, ListsPageSortExpandAndSkipTheTotal)
{
    auto client = makeClient();
    ListOptions options;
    options.page = 2;
    options.perPage = 2;
    options.sort = u"-count"_qs;
    auto page = run(client->getList(u"pages"_qs, options));
    ASSERT_TRUE(page.value);
    EXPECT_EQ(page.value->totalItems, 5);
    EXPECT_EQ(page.value->totalPages, 3);
    ASSERT_EQ(page.value->items.size(), 2u);
    EXPECT_EQ(page.value->items[0]["id"], "p3");
    EXPECT_EQ(page.value->items[1]["id"], "p2");

    options = {};
    options.perPage = 1;
    options.skipTotal = true;
    auto skipped = run(client->getList(u"pages"_qs, options));
    ASSERT_TRUE(skipped.value);
    EXPECT_EQ(skipped.value->totalItems, -1);

    // A user's record is expanded only for that user.
    auto guest = run(client->getOne(u"pages"_qs, u"p1"_qs, u"owner"_qs));
    ASSERT_TRUE(guest.value);
    EXPECT_FALSE(guest.value->contains("expand"));
    auto owner = signedIn("a@b.c", "first-password");
    auto mine = run(owner->getOne(u"pages"_qs, u"p1"_qs, u"owner"_qs));
    ASSERT_TRUE(mine.value);
    EXPECT_EQ((*mine.value)["expand"]["owner"]["email"], "a@b.c");
    EXPECT_FALSE((*mine.value)["expand"]["owner"].contains("password"));
}

TEST_F(FakeBackendTest, OwnerRulesHideAndProtectOtherUsersRecords)
{
    auto guest = makeClient();
    auto none = run(guest->getList(u"notes"_qs));
    ASSERT_TRUE(none.value);
    EXPECT_TRUE(none.value->items.empty());

    auto client = signedIn("a@b.c", "first-password");
    auto mine = run(client->getList(u"notes"_qs));
    ASSERT_TRUE(mine.value);
    EXPECT_EQ(idsOf(*mine.value), std::set<std::string> { "n1" });

    auto expectStatus = [](auto const& outcome, int status) {
        auto const* error = outcome.template errorAs<RecordsError>();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->statusCode(), status);
    };
    expectStatus(run(client->getOne(u"notes"_qs, u"n2"_qs)), 404);
    expectStatus(run(client->update(u"notes"_qs, u"n2"_qs, Json { { "text", "taken" } })), 404);
    expectStatus(run(client->remove(u"notes"_qs, u"n2"_qs)), 404);
    expectStatus(run(client->create(u"notes"_qs, Json { { "text", "for u2" }, { "user", "u2" } })), 400);
    expectStatus(run(client->update(u"notes"_qs, u"n1"_qs, Json { { "user", "u2" } })), 400);
    expectStatus(run(guest->create(u"notes"_qs, Json { { "text", "anonymous" } })), 400);

    auto created = run(client->create(u"notes"_qs, Json { { "text", "new" } }));
    ASSERT_TRUE(created.value);
    EXPECT_EQ((*created.value)["user"], "u1");
    Json stored = control("GET", "/_fake/records/notes");
    ASSERT_EQ(stored.size(), 3u);
    for (auto const& record : stored) {
        if (record["id"] == "n1") {
            EXPECT_EQ(record["text"], "mine");
        } else if (record["id"] == "n2") {
            EXPECT_EQ(record["text"], "theirs");
        }
    }
}

TEST_F(FakeBackendTest, RealtimeDeliversWhatTheUserMaySeeAndSurvivesADroppedStream)
{
    auto client = signedIn("a@b.c", "first-password");
    auto other = signedIn("d@e.f", "second-password");
    Realtime realtime(*client);
    realtime.setReconnectDelay(std::chrono::milliseconds(50));
    std::vector<Json> seen;
    auto subscription = run(realtime.subscribe(u"notes/*"_qs, [&](Json const& data) { seen.push_back(data); }));
    ASSERT_TRUE(subscription.value);
    auto subscribed = [&] {
        Json clients = control("GET", "/_fake/realtime");
        return clients.size() == 1 && clients[0]["subscriptions"] == Json::array({ "notes/*" })
            && clients[0]["user"] == "u1";
    };
    ASSERT_TRUE(QTest::qWaitFor(subscribed, 5000));

    ASSERT_TRUE(run(other->create(u"notes"_qs, Json { { "text", "not for u1" } })).value);
    ASSERT_TRUE(run(client->create(u"notes"_qs, Json { { "text", "first" } })).value);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 5000));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["action"], "create");
    EXPECT_EQ(seen[0]["record"]["text"], "first");

    QString const firstId = realtime.clientId();
    EXPECT_EQ(control("POST", "/_fake/realtime/drop")["dropped"], 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return realtime.isConnected() && realtime.clientId() != firstId; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(subscribed, 5000));
    ASSERT_TRUE(run(client->update(u"notes"_qs, u"n1"_qs, Json { { "text", "changed" } })).value);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 5000));
    EXPECT_EQ(seen[1]["action"], "update");
    EXPECT_EQ(seen[1]["record"]["id"], "n1");
}

TEST_F(FakeBackendTest, OAuth2SignInIsRelayedOverRealtime)
{
    auto client = makeClient();
    Realtime realtime(*client);
    QNetworkAccessManager browser;
    browser.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QString deny;
    auto open = [&](QUrl const& page) {
        QUrl url = page;
        if (!deny.isEmpty())
            url.setQuery(url.query() + u"&error="_qs + deny);
        auto* reply = browser.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    };
    auto result = run(authWithOAuth2(*client, realtime, { .provider = u"fake"_qs, .openUrl = open }));
    ASSERT_TRUE(result.value);
    EXPECT_EQ(result.value->record["id"], "u2");
    EXPECT_EQ(client->authStore().token(), result.value->token);
    ASSERT_TRUE(run(client->authRefresh()).value);

    deny = u"access_denied"_qs;
    auto denied = run(authWithOAuth2(*client, realtime, { .provider = u"fake"_qs, .openUrl = open }));
    auto const* error = denied.errorAs<RecordsError>();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->message().contains(u"access_denied"_qs));

    auto unknown = run(authWithOAuth2(*client, realtime, { .provider = u"other"_qs, .openUrl = open }));
    EXPECT_NE(unknown.errorAs<RecordsError>(), nullptr);
}

TEST_F(FakeBackendTest, VerificationAndResetMailsArriveInTheOutbox)
{
    auto client = makeClient();
    ASSERT_TRUE(run(client->requestVerification(u"a@b.c"_qs)).value);
    ASSERT_TRUE(run(client->requestVerification(u"nobody@b.c"_qs)).value);
    ASSERT_TRUE(run(client->requestPasswordReset(u"a@b.c"_qs)).value);
    Json outbox = control("GET", "/_fake/outbox");
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[0]["kind"], "verification");
    EXPECT_EQ(outbox[1]["kind"], "passwordReset");
    EXPECT_EQ(outbox[1]["to"], "a@b.c");
    QString const verification = QString::fromStdString(outbox[0]["token"].get<std::string>());
    QString const reset = QString::fromStdString(outbox[1]["token"].get<std::string>());

    // Each token does only its own job.
    EXPECT_NE(run(client->confirmVerification(reset)).errorAs<RecordsError>(), nullptr);
    ASSERT_TRUE(run(client->confirmVerification(verification)).value);
    EXPECT_EQ(control("GET", "/_fake/records/users")[0]["verified"], true);

    auto mismatch = run(client->confirmPasswordReset(reset, u"new-password-1"_qs, u"new-password-2"_qs));
    auto const* error = mismatch.errorAs<RecordsError>();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->response()["data"].contains("passwordConfirm"));
    ASSERT_TRUE(run(client->confirmPasswordReset(reset, u"new-password-1"_qs, u"new-password-1"_qs)).value);
    EXPECT_NE(
        run(client->confirmPasswordReset(reset, u"new-password-3"_qs, u"new-password-3"_qs)).errorAs<RecordsError>(),
        nullptr);
    EXPECT_NE(run(client->authWithPassword(u"a@b.c"_qs, u"first-password"_qs)).errorAs<RecordsError>(), nullptr);
    EXPECT_TRUE(run(client->authWithPassword(u"a@b.c"_qs, u"new-password-1"_qs)).value);
}

TEST_F(FakeBackendTest, ScriptedAnswersComeFirstAndRunOut)
{
    auto routes = tessarin::fake_backend::scriptedRoutesFrom(Json::parse(R"([
        {"method": "GET", "path": "/api/collections/pages/records", "status": 503, "body": {"message": "busy"}, "times": 1},
        {"path": "/api/collections/notes/*", "hold": true},
        {"path": "/api/collections/users/auth-methods", "closeMidBody": true, "body": {"long": "enough to cut in two"}}
    ])"));
    ASSERT_TRUE(routes) << routes.error();
    backend->setRoutes(std::move(*routes));
    auto client = makeClient({ .connect = std::chrono::milliseconds(2000), .idle = std::chrono::milliseconds(300) });

    auto busy = run(client->getList(u"pages"_qs));
    ASSERT_NE(busy.errorAs<RecordsError>(), nullptr);
    EXPECT_EQ(busy.errorAs<RecordsError>()->statusCode(), 503);
    EXPECT_TRUE(run(client->getList(u"pages"_qs)).value);

    EXPECT_NE(run(client->getList(u"notes"_qs)).errorAs<tessarin::errors::TimeoutError>(), nullptr);
    // A body cut short is a failure, never an answer.
    EXPECT_NE(run(client->authMethods()).errorAs<RecordsError>(), nullptr);
}

TEST_F(FakeBackendTest, TheLogHasALinePerRequestWithoutCredentials)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    std::FILE* log = std::fopen(file.fileName().toLocal8Bit().constData(), "w");
    ASSERT_NE(log, nullptr);
    backend->setLog(log);
    auto client = signedIn("a@b.c", "first-password");
    ASSERT_TRUE(run(client->getList(u"pages"_qs, filtered(u"title = \"a b\""_qs))).value);
    backend->setLog(nullptr);
    std::fclose(log);

    QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    Json list = Json::parse(lines[1].toStdString());
    EXPECT_EQ(list["method"], "GET");
    EXPECT_EQ(list["path"], "/api/collections/pages/records");
    EXPECT_EQ(list["params"]["filter"], "title = \"a b\"");
    EXPECT_EQ(list["headers"]["Authorization"], "<redacted>");
    EXPECT_FALSE(lines[1].contains(client->authStore().token().toUtf8()));
}

} // namespace
