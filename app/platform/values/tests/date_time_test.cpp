#include "app/platform/values/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using tessarin::values::DateTime;
using namespace std::chrono_literals;

namespace {

// Runs each test in a fixed zone given as a POSIX TZ rule, so no zone database is needed.
class DateTimeTest : public ::testing::Test {
protected:
    void useZone(char const* rule)
    {
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    void SetUp() override
    {
        if (char const* previous = std::getenv("TZ"))
            m_previous = previous;
        useZone("WIB-7"); // UTC+7 all year
    }
    void TearDown() override
    {
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_previous;
};

DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0, int us = 0)
{
    return *DateTime::utc(y, mo, d, h, mi, s, ms, us);
}

} // namespace

TEST_F(DateTimeTest, EqualityNeedsTheSameInstantAndHoldingWhileOrderingLooksAtTheInstant)
{
    DateTime const a = utc(2024, 3, 5, 7, 8, 9, 123, 456);
    DateTime const local = a.toLocal();
    EXPECT_NE(a, local);
    EXPECT_TRUE(a.isAtSameMomentAs(local));
    EXPECT_EQ(a.compareTo(local), 0);
    EXPECT_EQ(a, local.toUtc());
    EXPECT_NE(qHash(a), qHash(local));

    DateTime const oneMicroLater = *a.add(1us);
    EXPECT_TRUE(a.isBefore(oneMicroLater));
    EXPECT_TRUE(oneMicroLater.isAfter(a));
    EXPECT_EQ(oneMicroLater.difference(a), 1us);
    EXPECT_EQ(a.compareTo(oneMicroLater), -1);
}

TEST_F(DateTimeTest, PrintsIsoTextWithMicrosecondsOnlyWhenPresent)
{
    struct Case {
        DateTime value;
        QString iso;
        QString text;
    };
    std::vector<Case> const cases = {
        { utc(2024, 3, 5, 7, 8, 9, 123), "2024-03-05T07:08:09.123Z", "2024-03-05 07:08:09.123Z" },
        { utc(2024, 3, 5, 7, 8, 9, 123, 450), "2024-03-05T07:08:09.123450Z", "2024-03-05 07:08:09.123450Z" },
        { utc(1969, 12, 31, 23, 59, 59, 999, 999), "1969-12-31T23:59:59.999999Z", "1969-12-31 23:59:59.999999Z" },
        { utc(2024, 3, 5, 7).toLocal(), "2024-03-05T14:00:00.000", "2024-03-05 14:00:00.000" },
        { utc(-5, 1, 1), "-0005-01-01T00:00:00.000Z", "-0005-01-01 00:00:00.000Z" },
        { utc(12345, 6, 7), "+012345-06-07T00:00:00.000Z", "12345-06-07 00:00:00.000Z" },
        { utc(2024, 13, 1), "2025-01-01T00:00:00.000Z", "2025-01-01 00:00:00.000Z" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.value.toIso8601String(), c.iso);
        EXPECT_EQ(c.value.toString(), c.text);
        // Reading the written text gives back the same instant and holding.
        EXPECT_EQ(DateTime::tryParse(c.value.toIso8601String()), c.value) << c.iso.toStdString();
    }
}

TEST_F(DateTimeTest, ParsesTheAcceptedForms)
{
    struct Case {
        char const* text;
        std::optional<DateTime> expected;
    };
    DateTime const noonUtc = utc(2024, 3, 5, 12);
    std::vector<Case> const cases = {
        { "2024-03-05T12:00:00Z", noonUtc },
        { "2024-03-05 12:00:00.000z", noonUtc },
        { "20240305T120000Z", noonUtc },
        { "2024-03-05T14:30:00+02:30", noonUtc },
        { "2024-03-05T14:30+0230", noonUtc },
        { "2024-03-05T10:00:00 -02", noonUtc },
        { "2024-03-05T12Z", noonUtc },
        { "2024-03-05T12:00:00.1234567Z", utc(2024, 3, 5, 12, 0, 0, 123, 456) },
        { "2024-03-05T12:00:00,5Z", utc(2024, 3, 5, 12, 0, 0, 500) },
        { "2024-03-05", utc(2024, 3, 4, 17).toLocal() },
        { "2024-03-05T19:00:00", noonUtc.toLocal() },
        { "+002024-03-05T12:00:00Z", noonUtc },
        { "2024-03-05Z", std::nullopt }, // a zone needs a time
        { "2024-3-5", std::nullopt },
        { "24-03-05", std::nullopt },
        { "2024-03-05T12:00:00ZZ", std::nullopt },
        { "", std::nullopt },
        { "not a date", std::nullopt },
        { "2024-03-05T12:00:00.Z", std::nullopt },
    };
    for (auto const& c : cases) {
        auto const parsed = DateTime::tryParse(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed, c.expected) << c.text;
        if (parsed && c.expected) {
            EXPECT_EQ(parsed->isUtc(), c.expected->isUtc()) << c.text;
        }
    }
}

TEST_F(DateTimeTest, LocalFieldsFollowTheZoneIncludingDaylightSaving)
{
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    DateTime const winter = *DateTime::local(2024, 1, 15, 10, 30);
    EXPECT_EQ(winter.toUtc().hour(), 9);
    EXPECT_EQ(winter.timeZoneOffsetSeconds(), 3600);
    DateTime const summer = *DateTime::local(2024, 7, 15, 10, 30);
    EXPECT_EQ(summer.toUtc().hour(), 8);
    EXPECT_EQ(summer.timeZoneOffsetSeconds(), 7200);
    EXPECT_EQ(summer.hour(), 10);
    EXPECT_EQ(summer.weekday(), 1); // a Monday
    EXPECT_EQ(utc(1970, 1, 1).weekday(), 4);
}

TEST_F(DateTimeTest, RangeAndMillisecondsRoundDown)
{
    EXPECT_FALSE(DateTime::fromMicrosecondsSinceEpoch(DateTime::maxMicrosecondsSinceEpoch + 1));
    EXPECT_TRUE(DateTime::fromMicrosecondsSinceEpoch(-DateTime::maxMicrosecondsSinceEpoch, true));
    EXPECT_FALSE(DateTime::tryParse(u"999999-01-01T00:00:00Z"));
    EXPECT_FALSE(utc(2024, 1, 1).add(std::chrono::microseconds(DateTime::maxMicrosecondsSinceEpoch)));
    EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(-1, true)->millisecondsSinceEpoch(), -1);
    EXPECT_EQ(
        DateTime::fromMillisecondsSinceEpoch(1709640000123, true)->toQDateTime().toMSecsSinceEpoch(), 1709640000123);
}
