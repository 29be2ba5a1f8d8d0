#include "app/shared/records/jwt.h"
#include "app/shared/records/tests/records_fixtures.h"

#include <gtest/gtest.h>

using namespace tessarin::records;
using namespace tessarin::records::testing;

namespace {

struct ExpiryCase {
    char const* name;
    QString token;
    std::optional<qint64> seconds;
};

class JwtExpiryTest : public ::testing::TestWithParam<ExpiryCase> { };

TEST_P(JwtExpiryTest, ReadsExp)
{
    auto const& c = GetParam();
    auto at = jwtExpiry(c.token);
    ASSERT_EQ(at.has_value(), c.seconds.has_value());
    if (at) {
        EXPECT_EQ(at->toSecsSinceEpoch(), *c.seconds);
        EXPECT_EQ(at->timeSpec(), Qt::LocalTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JwtExpiryTest,
    ::testing::Values(ExpiryCase { "integer", tokenWith(R"({"exp":1700000000})"), 1700000000 },
        ExpiryCase { "digits_text", tokenWith(R"({"exp":"1700000000"})"), 1700000000 },
        ExpiryCase { "fraction", tokenWith(R"({"exp":1700000000.5})"), std::nullopt },
        ExpiryCase { "absent", tokenWith(R"({"id":"x"})"), std::nullopt },
        ExpiryCase { "not_an_object", tokenWith(R"([1,2])"), std::nullopt },
        ExpiryCase { "beyond_range", tokenWith(R"({"exp":9223372036854775807})"), std::nullopt },
        ExpiryCase { "beyond_int64", tokenWith(R"({"exp":18446744073709551615})"), std::nullopt },
        ExpiryCase { "two_parts", u"a.b"_qs, std::nullopt },
        ExpiryCase { "four_parts", tokenWith(R"({"exp":1700000000})") + u".d"_qs, std::nullopt },
        ExpiryCase { "bad_base64", u"a.!!!.c"_qs, std::nullopt },
        ExpiryCase { "bad_json", tokenWith("{nope"), std::nullopt }, ExpiryCase { "empty", QString(), std::nullopt }),
    [](auto const& info) { return std::string(info.param.name); });

TEST(JwtExpiry, AcceptsStandardAlphabetWithPadding)
{
    QString payload = QString::fromLatin1(QByteArray(R"({"exp":1700000000,"n":"??>"})").toBase64());
    EXPECT_TRUE(payload.contains(u'/') || payload.contains(u'+') || payload.contains(u'='));
    auto at = jwtExpiry(u"h."_qs + payload + u".s"_qs);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->toSecsSinceEpoch(), 1700000000);
}

TEST(TokenValidity, NeedsThreePartsAndAFutureExp)
{
    QDateTime now = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    EXPECT_TRUE(isTokenValid(tokenExpiringAt(1001), now));
    EXPECT_FALSE(isTokenValid(tokenExpiringAt(1000), now));
    EXPECT_FALSE(isTokenValid(tokenWith(R"({"id":"x"})"), now)); // exp taken as 0
    EXPECT_FALSE(isTokenValid(tokenExpiringAt(5000) + u".x"_qs, now));
    EXPECT_FALSE(isTokenValid(QString(), now));
}

} // namespace
