#include "app/platform/values/date_time.h"

#include <QHashFunctions>
#include <QRegularExpression>

#include <ctime>

namespace tessarin::values {

namespace {

    constexpr std::int64_t microsPerSecond = 1'000'000;
    constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;

    std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
    std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

    // Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
    std::int64_t daysFromCivil(std::int64_t y, int m, int d)
    {
        y -= m <= 2;
        std::int64_t const era = floorDiv(y, 400);
        std::int64_t const yoe = y - era * 400;
        std::int64_t const doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        std::int64_t const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }

    void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d)
    {
        z += 719468;
        std::int64_t const era = floorDiv(z, 146097);
        std::int64_t const doe = z - era * 146097;
        std::int64_t const yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        std::int64_t const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        std::int64_t const mp = (5 * doy + 2) / 153;
        d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        y = yoe + era * 400 + (m <= 2);
    }

    bool inRange(std::int64_t micros)
    {
        return micros >= -DateTime::maxMicrosecondsSinceEpoch && micros <= DateTime::maxMicrosecondsSinceEpoch;
    }

    // Microseconds of a wall-clock reading taken as UTC, with carry-over of every field.
    std::optional<std::int64_t> wallMicros(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
        std::int64_t minute, std::int64_t second, std::int64_t milli, std::int64_t micro)
    {
        // Bounds that keep the arithmetic below far from overflow; real inputs are much smaller.
        constexpr std::int64_t big = 1'000'000'000;
        for (std::int64_t v : { year, month, day, hour, minute, second, milli, micro })
            if (v > big || v < -big)
                return std::nullopt;
        year += floorDiv(month - 1, 12);
        month = floorMod(month - 1, 12) + 1;
        std::int64_t const days = daysFromCivil(year, static_cast<int>(month), 1) + day - 1;
        std::int64_t const seconds = hour * 3600 + minute * 60 + second;
        std::int64_t const daysPart = days;
        if (daysPart > 200'000'000 || daysPart < -200'000'000)
            return std::nullopt;
        return daysPart * microsPerDay + seconds * microsPerSecond + milli * 1000 + micro;
    }

    // The offset east of UTC of local time at the given UTC second.
    int localOffsetAt(std::int64_t utcSeconds)
    {
        std::time_t const t = static_cast<std::time_t>(utcSeconds);
        std::tm parts {};
        if (!::localtime_r(&t, &parts))
            return 0;
        return static_cast<int>(parts.tm_gmtoff);
    }

    // Local wall-clock microseconds to an instant: the offset is looked up at the guessed instant
    // and once more at the corrected one, which settles it except inside a daylight-saving gap.
    std::int64_t localWallToInstant(std::int64_t wall)
    {
        std::int64_t const guessSeconds = floorDiv(wall, microsPerSecond);
        int const first = localOffsetAt(guessSeconds);
        int const second = localOffsetAt(guessSeconds - first);
        return wall - static_cast<std::int64_t>(second) * microsPerSecond;
    }

    QString pad(std::int64_t value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

    QString fourDigitYear(std::int64_t year)
    {
        std::int64_t const magnitude = year < 0 ? -year : year;
        return (year < 0 ? QStringLiteral("-") : QString()) + pad(magnitude, 4);
    }

    QString isoYear(std::int64_t year)
    {
        if (year >= -9999 && year <= 9999)
            return fourDigitYear(year);
        std::int64_t const magnitude = year < 0 ? -year : year;
        return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(magnitude, 6);
    }

} // namespace

std::optional<DateTime> DateTime::fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc)
{
    if (!inRange(micros))
        return std::nullopt;
    return DateTime(micros, isUtc);
}

std::optional<DateTime> DateTime::fromMillisecondsSinceEpoch(std::int64_t millis, bool isUtc)
{
    if (millis > maxMicrosecondsSinceEpoch / 1000 || millis < -maxMicrosecondsSinceEpoch / 1000)
        return std::nullopt;
    return DateTime(millis * 1000, isUtc);
}

DateTime DateTime::fromTimePoint(std::chrono::system_clock::time_point point, bool isUtc)
{
    auto const micros = std::chrono::duration_cast<std::chrono::microseconds>(point.time_since_epoch()).count();
    return DateTime(micros, isUtc);
}

std::optional<DateTime> DateTime::utc(
    int year, int month, int day, int hour, int minute, int second, int millisecond, int microsecond)
{
    auto const wall = wallMicros(year, month, day, hour, minute, second, millisecond, microsecond);
    if (!wall)
        return std::nullopt;
    return fromMicrosecondsSinceEpoch(*wall, true);
}

std::optional<DateTime> DateTime::local(
    int year, int month, int day, int hour, int minute, int second, int millisecond, int microsecond)
{
    auto const wall = wallMicros(year, month, day, hour, minute, second, millisecond, microsecond);
    if (!wall || !inRange(*wall))
        return std::nullopt;
    return fromMicrosecondsSinceEpoch(localWallToInstant(*wall), false);
}

DateTime DateTime::now() { return fromTimePoint(std::chrono::system_clock::now(), false); }

std::int64_t DateTime::millisecondsSinceEpoch() const { return floorDiv(m_micros, 1000); }

DateTime::Fields DateTime::fields() const
{
    int const offset = m_isUtc ? 0 : localOffsetAt(floorDiv(m_micros, microsPerSecond));
    std::int64_t const wall = m_micros + static_cast<std::int64_t>(offset) * microsPerSecond;
    std::int64_t const days = floorDiv(wall, microsPerDay);
    std::int64_t const inDay = floorMod(wall, microsPerDay);
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    Fields f {};
    f.year = static_cast<int>(year);
    f.month = month;
    f.day = day;
    f.hour = static_cast<int>(inDay / (3600 * microsPerSecond));
    f.minute = static_cast<int>(inDay / (60 * microsPerSecond) % 60);
    f.second = static_cast<int>(inDay / microsPerSecond % 60);
    f.millisecond = static_cast<int>(inDay / 1000 % 1000);
    f.microsecond = static_cast<int>(inDay % 1000);
    f.weekday = static_cast<int>(floorMod(days + 3, 7)) + 1; // 1970-01-01 was a Thursday
    f.offsetSeconds = offset;
    return f;
}

int DateTime::year() const { return fields().year; }
int DateTime::month() const { return fields().month; }
int DateTime::day() const { return fields().day; }
int DateTime::hour() const { return fields().hour; }
int DateTime::minute() const { return fields().minute; }
int DateTime::second() const { return fields().second; }
int DateTime::millisecond() const { return fields().millisecond; }
int DateTime::microsecond() const { return fields().microsecond; }
int DateTime::weekday() const { return fields().weekday; }
int DateTime::timeZoneOffsetSeconds() const { return fields().offsetSeconds; }

std::optional<DateTime> DateTime::add(std::chrono::microseconds delta) const
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(m_micros, delta.count(), &result))
        return std::nullopt;
    return fromMicrosecondsSinceEpoch(result, m_isUtc);
}

QString DateTime::format(QChar separator) const
{
    Fields const f = fields();
    QString text = (separator == QLatin1Char('T') ? isoYear(f.year) : fourDigitYear(f.year)) + QLatin1Char('-')
        + pad(f.month, 2) + QLatin1Char('-') + pad(f.day, 2) + separator + pad(f.hour, 2) + QLatin1Char(':')
        + pad(f.minute, 2) + QLatin1Char(':') + pad(f.second, 2) + QLatin1Char('.') + pad(f.millisecond, 3);
    if (f.microsecond != 0)
        text += pad(f.microsecond, 3);
    if (m_isUtc)
        text += QLatin1Char('Z');
    return text;
}

QString DateTime::toIso8601String() const { return format(QLatin1Char('T')); }

QString DateTime::toString() const { return format(QLatin1Char(' ')); }

std::optional<DateTime> DateTime::tryParse(QStringView text)
{
    static QRegularExpression const pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    if (text.size() > 64)
        return std::nullopt;
    auto const match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    auto number
        = [&](int group) { return match.capturedView(group).isEmpty() ? 0 : match.capturedView(group).toLongLong(); };
    std::int64_t micros = 0;
    if (auto const fraction = match.capturedView(7); !fraction.isEmpty()) {
        QString digits = fraction.left(6).toString();
        digits = digits.leftJustified(6, QLatin1Char('0'));
        micros = digits.toLongLong();
    }
    auto const wall = wallMicros(number(1), number(2), number(3), number(4), number(5), number(6), 0, micros);
    if (!wall || !inRange(*wall))
        return std::nullopt;
    if (match.capturedView(8).isEmpty())
        return fromMicrosecondsSinceEpoch(localWallToInstant(*wall), false);
    std::int64_t offsetMinutes = 0;
    if (!match.capturedView(9).isEmpty()) {
        offsetMinutes = number(10) * 60 + number(11);
        if (match.capturedView(9) == QLatin1String("-"))
            offsetMinutes = -offsetMinutes;
    }
    return fromMicrosecondsSinceEpoch(*wall - offsetMinutes * 60 * microsPerSecond, true);
}

QDateTime DateTime::toQDateTime() const
{
    auto const millis = millisecondsSinceEpoch();
    return m_isUtc ? QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC)
                   : QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
}

std::optional<DateTime> DateTime::fromQDateTime(QDateTime const& value)
{
    if (!value.isValid())
        return std::nullopt;
    return fromMillisecondsSinceEpoch(value.toMSecsSinceEpoch(), value.timeSpec() == Qt::UTC);
}

size_t qHash(DateTime const& value, size_t seed)
{
    return ::qHashMulti(seed, static_cast<qint64>(value.microsecondsSinceEpoch()), value.isUtc());
}

} // namespace tessarin::values
