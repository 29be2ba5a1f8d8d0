#include "app/shared/records/auth_store.h"
#include "app/shared/records/tests/records_fixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tessarin::records;
using namespace tessarin::records::testing;
using tessarin::values::Json;

namespace {

struct LoadCase {
    char const* name;
    std::optional<QString> stored;
    bool saved; // one change event and an immediate rewrite
    QString token;
    std::optional<QString> rewritten;
};

class AuthStoreLoad : public ::testing::TestWithParam<LoadCase> { };

TEST_P(AuthStoreLoad, LoadsTheStoredSession)
{
    auto const& c = GetParam();
    auto storage = std::make_shared<MemoryStorage>();
    storage->value = c.stored;
    AuthStore store(storage);
    QSignalSpy changes(&store, &AuthStore::changed);
    store.loadInitial(c.stored);
    run(store.flush());
    EXPECT_EQ(changes.count(), c.saved ? 1 : 0);
    EXPECT_EQ(store.token(), c.token);
    EXPECT_EQ(store.record().has_value(), c.saved);
    if (c.rewritten) {
        ASSERT_EQ(storage->writes.size(), 1u);
        EXPECT_EQ(storage->writes[0], *c.rewritten);
    } else {
        EXPECT_TRUE(storage->writes.empty());
        EXPECT_EQ(storage->value, c.stored); // left as it was
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AuthStoreLoad,
    ::testing::Values(LoadCase { "absent", std::nullopt, false, {}, std::nullopt },
        LoadCase { "empty", u""_qs, false, {}, std::nullopt },
        LoadCase { "not_json", u"{oops"_qs, false, {}, std::nullopt },
        LoadCase { "object_without_token", u"{\"x\":1}"_qs, true, {}, u"{\"token\":\"\",\"model\":{}}"_qs },
        LoadCase { "array", u"[1]"_qs, true, {}, u"{\"token\":\"\",\"model\":{}}"_qs },
        LoadCase {
            "null_fields", u"{\"token\":null,\"model\":null}"_qs, true, {}, u"{\"token\":\"\",\"model\":{}}"_qs },
        LoadCase { "full", u"{\"model\":{\"id\":\"u1\",\"name\":\"A\"},\"token\":\"t\"}"_qs, true, u"t"_qs,
            u"{\"token\":\"t\",\"model\":{\"id\":\"u1\",\"name\":\"A\"}}"_qs },
        LoadCase { "token_not_text", u"{\"token\":5,\"model\":{}}"_qs, false, {}, std::nullopt },
        LoadCase { "model_not_object", u"{\"token\":\"t\",\"model\":[1]}"_qs, false, {}, std::nullopt }),
    [](auto const& info) { return std::string(info.param.name); });

TEST(AuthStore, WritesEndAsTheLatestSession)
{
    auto storage = std::make_shared<MemoryStorage>();
    AuthStore store(storage);
    QSignalSpy changes(&store, &AuthStore::changed);
    store.save(u"a"_qs, Json { { "id", "1" } });
    store.save(u"b"_qs, Json { { "id", "2" } });
    store.clear();
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(store.token().isEmpty());
    EXPECT_FALSE(store.record().has_value());
    run(store.flush());
    EXPECT_EQ(storage->value, u""_qs);
}

TEST(AuthStore, AFailedWriteKeepsTheChangeAndTheNextChangeWritesAgain)
{
    auto storage = std::make_shared<MemoryStorage>();
    AuthStore store(storage);
    storage->failWrites = true;
    store.save(u"a"_qs, Json::object());
    run(store.flush());
    EXPECT_EQ(store.token(), u"a"_qs);
    storage->failWrites = false;
    store.save(u"b"_qs, Json::object());
    run(store.flush());
    EXPECT_EQ(storage->value, u"{\"token\":\"b\",\"model\":{}}"_qs);
}

TEST(AuthStore, ValidityFollowsTheClock)
{
    QDateTime now = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    AuthStore store(std::make_shared<MemoryStorage>(), [&] { return now; });
    store.save(tokenExpiringAt(1600), Json::object());
    EXPECT_TRUE(store.isValid());
    now = now.addSecs(600);
    EXPECT_FALSE(store.isValid());
}

} // namespace
