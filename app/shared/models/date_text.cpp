#include "app/shared/models/date_text.h"

#include <array>

namespace tessarin::models {

namespace {

    // Longer text cannot be a date-time of the grammar below; refusing it early keeps the scan
    // cheap whatever a server sends.
    constexpr qsizetype maxDateTimeText = 64;

    struct Parsed {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
        bool hasZone = false;
        int offsetMinutes = 0;
    };

    class Scanner {
    public:
        Scanner(QStringView text, qsizetype pos)
            : m_text(text)
            , m_pos(pos)
        {
        }
        bool atEnd() const { return m_pos >= m_text.size(); }
        bool peek(char c) const { return !atEnd() && m_text[m_pos] == QLatin1Char(c); }
        bool take(char c)
        {
            if (!peek(c))
                return false;
            ++m_pos;
            return true;
        }
        bool digitAt(qsizetype at) const
        {
            return at < m_text.size() && m_text[at] >= QLatin1Char('0') && m_text[at] <= QLatin1Char('9');
        }
        bool peekDigit() const { return digitAt(m_pos); }
        // Exactly `count` digits, or nothing consumed.
        std::optional<int> digits(int count)
        {
            int value = 0;
            for (int i = 0; i < count; ++i) {
                if (!digitAt(m_pos + i))
                    return std::nullopt;
                value = value * 10 + (m_text[m_pos + i].unicode() - '0');
            }
            m_pos += count;
            return value;
        }
        qsizetype pos() const { return m_pos; }

    private:
        QStringView m_text;
        qsizetype m_pos;
    };

    // Everything after the year: month, day, the optional time and zone, then the end.
    std::optional<Parsed> parseAfterYear(QStringView text, qsizetype pos, Parsed parsed)
    {
        Scanner s(text, pos);
        s.take('-');
        auto const month = s.digits(2);
        if (!month)
            return std::nullopt;
        s.take('-');
        auto const day = s.digits(2);
        if (!day)
            return std::nullopt;
        parsed.month = *month;
        parsed.day = *day;
        if (s.atEnd())
            return parsed;
        if (!s.take('T') && !s.take(' '))
            return std::nullopt;
        auto const hour = s.digits(2);
        if (!hour)
            return std::nullopt;
        parsed.hour = *hour;
        auto optionalPart = [&](int& out) {
            Scanner probe = s;
            probe.take(':');
            if (auto const value = probe.digits(2)) {
                out = *value;
                s = probe;
                return true;
            }
            return false;
        };
        if (optionalPart(parsed.minute) && optionalPart(parsed.second)) {
            Scanner probe = s;
            if ((probe.take('.') || probe.take(',')) && probe.peekDigit()) {
                int value = 0;
                int kept = 0;
                while (probe.peekDigit()) {
                    // Digits beyond microseconds are read and dropped.
                    if (kept < 6) {
                        value = value * 10 + (text[probe.pos()].unicode() - '0');
                        ++kept;
                    }
                    probe.digits(1);
                }
                for (; kept < 6; ++kept)
                    value *= 10;
                parsed.micros = value;
                s = probe;
            }
        }
        if (s.atEnd())
            return parsed;
        s.take(' ');
        if (s.take('Z') || s.take('z')) {
            parsed.hasZone = true;
        } else if (s.peek('+') || s.peek('-')) {
            bool const negative = s.peek('-');
            s.take(negative ? '-' : '+');
            auto const hours = s.digits(2);
            if (!hours)
                return std::nullopt;
            int minutes = 0;
            {
                Scanner probe = s;
                probe.take(':');
                if (auto const value = probe.digits(2)) {
                    minutes = *value;
                    s = probe;
                }
            }
            if (*hours > 23 || minutes > 59)
                return std::nullopt;
            parsed.hasZone = true;
            parsed.offsetMinutes = (negative ? -1 : 1) * (*hours * 60 + minutes);
        } else {
            return std::nullopt;
        }
        if (!s.atEnd())
            return std::nullopt;
        return parsed;
    }

    bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

    int daysInMonth(int year, int month)
    {
        static constexpr std::array<int, 12> days { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        return month == 2 && isLeap(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
    }

    bool onTheCalendar(Parsed const& p)
    {
        return p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= daysInMonth(p.year, p.month) && p.hour <= 23
            && p.minute <= 59 && p.second <= 59;
    }

    std::optional<Parsed> parse(QStringView text)
    {
        if (text.isEmpty() || text.size() > maxDateTimeText)
            return std::nullopt;
        qsizetype pos = 0;
        int sign = 1;
        if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) {
            sign = text[0] == QLatin1Char('-') ? -1 : 1;
            pos = 1;
        }
        Scanner s(text, pos);
        qsizetype run = 0;
        while (s.digitAt(pos + run))
            ++run;
        // The year takes four to six digits; when the month follows without "-", more than one
        // split of the digits may fit, and the longest year that leaves a readable rest wins.
        for (int yearDigits = 6; yearDigits >= 4; --yearDigits) {
            if (yearDigits > run)
                continue;
            Scanner y(text, pos);
            Parsed parsed;
            parsed.year = sign * *y.digits(yearDigits);
            if (auto result = parseAfterYear(text, pos + yearDigits, parsed))
                return result;
        }
        return std::nullopt;
    }

} // namespace

std::optional<DateTime> readDateTimeLenient(QStringView text)
{
    auto const parsed = parse(text);
    if (!parsed || !onTheCalendar(*parsed))
        return std::nullopt;
    Parsed const& p = *parsed;
    if (!p.hasZone)
        return DateTime::local(p.year, p.month, p.day, p.hour, p.minute, p.second, 0, p.micros);
    auto const wall = DateTime::utc(p.year, p.month, p.day, p.hour, p.minute, p.second, 0, p.micros);
    if (!wall)
        return std::nullopt;
    return wall->add(std::chrono::minutes(-p.offsetMinutes));
}

std::expected<DateTime, ModelError> readDateTimeStrict(QStringView text)
{
    if (auto value = readDateTimeLenient(text))
        return *value;
    QString shown = text.left(maxDateTimeText).toString();
    if (text.size() > maxDateTimeText)
        shown += QStringLiteral("...");
    return std::unexpected(ModelError::format(QStringLiteral("invalid date-time text \"%1\"").arg(shown)));
}

QString writeDateTime(DateTime const& value) { return value.toIso8601String(); }

} // namespace tessarin::models
