#include "app/platform/config/outside_addresses.h"
#include "app/shared/records/records_providers.h"
#include "app/shared/records/tests/records_fixtures.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::records;
using namespace tessarin::records::testing;
using namespace tessarin::test_support;
using tessarin::values::Json;

namespace {

class RecordsProvidersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start();
        saved = config::outsideAddresses();
        auto addresses = saved;
        addresses.recordsBackendUrl = QUrl(QString::fromStdString(server.origin()));
        config::setOutsideAddresses(addresses);
    }
    void TearDown() override
    {
        container.reset();
        config::setOutsideAddresses(saved);
    }

    state::ProviderContainer& makeContainer()
    {
        container = std::make_unique<state::ProviderContainer>(std::vector<state::Override> {
            state::overrideWithValue(recordsSessionStorageProvider, std::shared_ptr<SessionStorage>(storage)) });
        return *container;
    }

    std::shared_ptr<RecordsClient> client() { return run(container->readFuture(pocketBaseProvider)).value.value(); }

    size_t refreshes() const
    {
        size_t count = 0;
        for (auto const& r : server.requests())
            count += r.path == "/api/collections/users/auth-refresh";
        return count;
    }

    TestServer server;
    config::OutsideAddresses saved;
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::unique_ptr<state::ProviderContainer> container;
};

TEST_F(RecordsProvidersTest, NoStoredSessionStartsSignedOutWithoutAsking)
{
    auto& c = makeContainer();
    auto records = client();
    run(records->authStore().flush());
    EXPECT_EQ(server.request_count(), 0u);
    EXPECT_TRUE(storage->writes.empty());
    EXPECT_FALSE(c.read(isAuthenticatedProvider));
    EXPECT_FALSE(c.read(authModelProvider).has_value());
    EXPECT_TRUE(readPersistedPbToken().isEmpty());
}

TEST_F(RecordsProvidersTest, AStoredSessionIsRefreshedAndFollowed)
{
    QString old = tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 60);
    QString fresh = tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 3600);
    storage->value = storedSession(old, Json { { "id", "u1" } });
    server.route("POST", "/api/collections/users/auth-refresh",
        Response::json(200, R"({"token":")" + fresh.toStdString() + R"(","record":{"id":"u1","name":"N"}})"));
    auto& c = makeContainer();
    auto records = client();
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(server.requests().at(0).header("Authorization"), old.toStdString());
    EXPECT_TRUE(c.read(isAuthenticatedProvider));
    EXPECT_EQ((*c.read(authModelProvider))["name"], "N");
    EXPECT_EQ(readPersistedPbToken(), fresh);

    // A sign-out reaches the watchers at once.
    bool authenticated = true;
    auto subscription = c.listen(isAuthenticatedProvider, [&](bool const*, bool const& next) { authenticated = next; });
    records->authStore().clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.read(isAuthenticatedProvider));
    EXPECT_FALSE(authenticated);
    EXPECT_FALSE(c.read(authModelProvider).has_value());
    run(records->authStore().flush());
    EXPECT_EQ(storage->value, u""_qs);
}

struct StartCase {
    char const* name;
    int refreshStatus;
    bool signedOut;
};

class StartRefreshTest : public RecordsProvidersTest, public ::testing::WithParamInterface<StartCase> { };

TEST_P(StartRefreshTest, OnlyARefusalEndsTheSession)
{
    QString old = tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 600);
    storage->value = storedSession(old, Json { { "id", "u1" } });
    server.route("POST", "/api/collections/users/auth-refresh", Response::json(GetParam().refreshStatus, "{}"));
    auto& c = makeContainer();
    auto records = client();
    run(records->authStore().flush());
    EXPECT_EQ(refreshes(), 1u);
    if (GetParam().signedOut) {
        EXPECT_TRUE(records->authStore().token().isEmpty());
        EXPECT_EQ(storage->value, u""_qs);
        EXPECT_FALSE(c.read(isAuthenticatedProvider));
    } else {
        EXPECT_EQ(records->authStore().token(), old);
        EXPECT_TRUE(c.read(isAuthenticatedProvider));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartRefreshTest,
    ::testing::Values(StartCase { "refused_401", 401, true }, StartCase { "refused_403", 403, true },
        StartCase { "server_error_500", 500, false }),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(RecordsProvidersTest, AnObjectWithoutTokenIsRewrittenAndNotRefreshed)
{
    storage->value = u"{\"x\":1}"_qs;
    auto& c = makeContainer();
    auto records = client();
    run(records->authStore().flush());
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_EQ(storage->value, u"{\"token\":\"\",\"model\":{}}"_qs);
    EXPECT_FALSE(c.read(isAuthenticatedProvider));
    EXPECT_EQ(c.read(authModelProvider), Json::object());
}

TEST_F(RecordsProvidersTest, ExpiryTurnsTheFlagFalseWithoutAnyOtherEvent)
{
    // exp one second ahead: the flag holds, then drops 5 seconds after the expiry.
    QString soon = tokenExpiringAt(QDateTime::currentSecsSinceEpoch() + 1);
    server.route("POST", "/api/collections/users/auth-refresh", Response::json(500, "{}"));
    storage->value = storedSession(soon, Json { { "id", "u1" } });
    auto& c = makeContainer();
    client();
    bool authenticated = c.read(isAuthenticatedProvider);
    EXPECT_TRUE(authenticated);
    auto subscription = c.listen(isAuthenticatedProvider, [&](bool const*, bool const& next) { authenticated = next; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !authenticated; }, 9000));
    EXPECT_TRUE(c.read(authModelProvider).has_value()); // the record stays
}

} // namespace
