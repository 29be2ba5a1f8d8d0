#include "app/shared/models/date_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace tessarin::models;

namespace {

// Local readings depend on the zone; the tests fix one with a known offset.
class DateTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Jakarta", 1);
        ::tzset();
    }
};

TEST_F(DateTextTest, AcceptedFormsAndTheirHolding)
{
    struct Case {
        char const* text;
        char const* written;
        bool utc;
    };
    Case const cases[] = {
        { "2024-03-05T07:08:09.123Z", "2024-03-05T07:08:09.123Z", true },
        { "2024-03-05 07:08:09.123456z", "2024-03-05T07:08:09.123456Z", true },
        { "20240305T070809Z", "2024-03-05T07:08:09.000Z", true },
        { "2024-03-05T07:08:09+07:00", "2024-03-05T00:08:09.000Z", true },
        { "2024-03-05T07:08:09 -0130", "2024-03-05T08:38:09.000Z", true },
        { "2024-03-05T07+07", "2024-03-05T00:00:00.000Z", true },
        { "2024-03-05T07:08:09,1234567Z", "2024-03-05T07:08:09.123456Z", true },
        { "2024-03-05", "2024-03-05T00:00:00.000", false },
        { "2024-03-05 07:08", "2024-03-05T07:08:00.000", false },
        { "+012024-03-05T00:00:00Z", "+012024-03-05T00:00:00.000Z", true },
        { "-0001-01-01T00:00:00Z", "-0001-01-01T00:00:00.000Z", true },
        { "2024-02-29T23:59:59Z", "2024-02-29T23:59:59.000Z", true },
    };
    for (auto const& c : cases) {
        auto const value = readDateTimeStrict(QString::fromLatin1(c.text));
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(writeDateTime(*value), QString::fromLatin1(c.written)) << c.text;
        EXPECT_EQ(value->isUtc(), c.utc) << c.text;
        // The written text reads back to the same instant and holding.
        auto const again = readDateTimeStrict(writeDateTime(*value));
        ASSERT_TRUE(again.has_value()) << c.text;
        EXPECT_EQ(*again, *value) << c.text;
    }
}

TEST_F(DateTextTest, RefusedTextFailsStrictlyAndIsAbsentLeniently)
{
    char const* const texts[] = {
        "",
        "2024",
        "2024-3-5",
        "24-03-05",
        "2024-03-05T",
        "2024-03-05Z",
        "2024-03-05T07:08:09.Z",
        "2024-02-30",
        "2023-02-29",
        "2024-13-01",
        "2024-00-10",
        "2024-03-05T25:00",
        "2024-03-05T10:60",
        "2024-03-05T10:00:61Z",
        "2024-03-05T10:00+24:00",
        "2024-03-05T10:00Zx",
        "1234567-01-01",
        "hari ini",
        "2024-03-05T07:08:09.123Z   ",
    };
    for (char const* text : texts) {
        auto const strict = readDateTimeStrict(QString::fromLatin1(text));
        ASSERT_FALSE(strict.has_value()) << text;
        EXPECT_EQ(strict.error().kind, ModelErrorKind::Format) << text;
        EXPECT_FALSE(readDateTimeLenient(QString::fromLatin1(text)).has_value()) << text;
    }
}

TEST_F(DateTextTest, SameInstantAsUtcAndAsLocalIsUnequal)
{
    auto const utc = readDateTimeStrict(u"2024-03-05T00:00:00Z");
    auto const local = readDateTimeStrict(u"2024-03-05T07:00:00");
    ASSERT_TRUE(utc && local);
    EXPECT_TRUE(utc->isAtSameMomentAs(*local));
    EXPECT_NE(*utc, *local);
}

TEST_F(DateTextTest, VeryLongTextIsRefusedQuickly)
{
    QString const text = QStringLiteral("2024-03-05T07:08:09.") + QString(100000, QLatin1Char('1')) + QLatin1Char('Z');
    EXPECT_FALSE(readDateTimeLenient(text).has_value());
}

} // namespace
