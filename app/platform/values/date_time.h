#pragma once

// A point in time with microsecond precision that remembers whether it is held as UTC or as
// local time. Two values are equal only when both the instant and the holding agree; the
// comparisons isBefore/isAfter/compareTo look at the instant alone. The text forms are ISO
// 8601: "2024-03-05T07:08:09.123Z", with three more digits when the microseconds are not
// zero, and no zone for local values. Local time follows the process's time zone (TZ).

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace tessarin::values {

class DateTime {
public:
    // The representable range: 100,000,000 days either side of the epoch.
    static constexpr std::int64_t maxMicrosecondsSinceEpoch = 8'640'000'000'000'000'000LL;

    // The epoch, held as UTC.
    DateTime() = default;

    static std::optional<DateTime> fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc = false);
    static std::optional<DateTime> fromMillisecondsSinceEpoch(std::int64_t millis, bool isUtc = false);
    static DateTime fromTimePoint(std::chrono::system_clock::time_point point, bool isUtc = false);
    // From calendar fields; out-of-range fields carry over (month 13 is January of the next
    // year). None when the result lies outside the range.
    static std::optional<DateTime> utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
        int second = 0, int millisecond = 0, int microsecond = 0);
    static std::optional<DateTime> local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
        int second = 0, int millisecond = 0, int microsecond = 0);
    static DateTime now(); // local

    // ISO 8601 as the records backend and toIso8601String write it: a date of a signed
    // four-to-six-digit year, month and day (with or without "-"), optionally a time after
    // "T" or a space (hours, optional minutes, optional seconds, optional fraction after "."
    // or ","; digits beyond the sixth are ignored; ":" optional), and after a time optionally
    // a zone "Z" or ±hh[[:]mm], possibly after a space. With a zone the value is held as UTC,
    // without one as local time.
    static std::optional<DateTime> tryParse(QStringView text);

    std::int64_t microsecondsSinceEpoch() const { return m_micros; }
    std::int64_t millisecondsSinceEpoch() const; // rounded toward negative infinity
    bool isUtc() const { return m_isUtc; }

    DateTime toUtc() const { return DateTime(m_micros, true); }
    DateTime toLocal() const { return DateTime(m_micros, false); }

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int microsecond() const;
    int weekday() const; // 1 = Monday ... 7 = Sunday
    // Seconds east of UTC in force at this instant (0 for UTC values).
    int timeZoneOffsetSeconds() const;

    std::optional<DateTime> add(std::chrono::microseconds delta) const;
    std::chrono::microseconds difference(DateTime const& other) const
    {
        return std::chrono::microseconds(m_micros - other.m_micros);
    }

    bool isBefore(DateTime const& other) const { return m_micros < other.m_micros; }
    bool isAfter(DateTime const& other) const { return m_micros > other.m_micros; }
    bool isAtSameMomentAs(DateTime const& other) const { return m_micros == other.m_micros; }
    int compareTo(DateTime const& other) const
    {
        return m_micros < other.m_micros ? -1 : (m_micros > other.m_micros ? 1 : 0);
    }
    bool operator==(DateTime const& other) const = default;

    QString toIso8601String() const;
    // The same with a blank between date and time.
    QString toString() const;

    QDateTime toQDateTime() const; // millisecond precision
    static std::optional<DateTime> fromQDateTime(QDateTime const& value);

    struct Fields {
        int year, month, day, hour, minute, second, millisecond, microsecond, weekday, offsetSeconds;
    };
    Fields fields() const;

private:
    DateTime(std::int64_t micros, bool isUtc)
        : m_micros(micros)
        , m_isUtc(isUtc)
    {
    }
    QString format(QChar separator) const;

    std::int64_t m_micros = 0;
    bool m_isUtc = true;
};

size_t qHash(DateTime const& value, size_t seed = 0);

} // namespace tessarin::values
