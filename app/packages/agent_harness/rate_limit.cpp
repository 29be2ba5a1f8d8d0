#include "app/packages/agent_harness/rate_limit.h"

#include "app/packages/agent_harness/json_repair.h"
#include "app/packages/agent_harness/provider_errors.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tessarin::agent_harness {

using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

namespace {

    std::optional<QString> textField(Json const& object, char const* key)
    {
        auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    }

    std::optional<std::int64_t> intField(Json const& object, char const* key)
    {
        auto it = object.find(key);
        if (it == object.end())
            return std::nullopt;
        if (it->is_number_integer())
            return it->get<std::int64_t>();
        if (it->is_string()) {
            bool ok = false;
            auto const value = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
            if (ok)
                return value;
        }
        return std::nullopt;
    }

    std::optional<QDateTime> parseHttpDate(QString const& value)
    {
        static QRegularExpression const pattern(
            QStringLiteral("^[A-Za-z]{3}, (\\d{2}) ([A-Za-z]{3}) (\\d{4}) (\\d{2}):(\\d{2}):(\\d{2}) GMT$"));
        auto const m = pattern.match(value);
        if (!m.hasMatch())
            return std::nullopt;
        static QStringList const months { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov",
            "dec" };
        int const month = months.indexOf(m.captured(2).toLower()) + 1;
        if (month == 0)
            return std::nullopt;
        QDate const date(m.captured(3).toInt(), month, m.captured(1).toInt());
        QTime const time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        return QDateTime(date, time, QTimeZone::utc());
    }

    std::optional<milliseconds> resetCountdown(RateLimitInfo const& info, QDateTime const& now)
    {
        if (info.resetsInSeconds && *info.resetsInSeconds > 0)
            return milliseconds(*info.resetsInSeconds * 1000);
        if (!info.resetsAt) {
            if (info.retryAfter && *info.retryAfter >= milliseconds(1000))
                return info.retryAfter;
            return std::nullopt;
        }
        auto const ms = now.msecsTo(*info.resetsAt);
        if (ms < 0)
            return std::nullopt;
        return milliseconds(ms);
    }

    QString resetSentence(RateLimitInfo const& info, QDateTime const& now)
    {
        auto const countdown = resetCountdown(info, now);
        if (info.resetsAt) {
            QString s = QStringLiteral(" Resets ") + formatResetStamp(*info.resetsAt);
            if (countdown)
                s += QStringLiteral(" — ") + formatHumanCountdown(*countdown);
            return s + QLatin1Char('.');
        }
        if (countdown)
            return QStringLiteral(" Try again ") + formatHumanCountdown(*countdown) + QLatin1Char('.');
        return QStringLiteral(" Try again later.");
    }

    QString rateLimitTitle(RateLimitInfo const& info)
    {
        if (info.planType && !info.planType->isEmpty()) {
            QString plan = *info.planType;
            plan[0] = plan[0].toUpper();
            return plan + QStringLiteral(" plan limit reached.");
        }
        return QStringLiteral("Rate limit reached.");
    }

} // namespace

Json RateLimitInfo::toJson() const
{
    Json j = Json::object();
    if (errorType)
        j["errorType"] = errorType->toStdString();
    if (planType)
        j["planType"] = planType->toStdString();
    if (resetsAt)
        j["resetsAt"] = resetsAt->toMSecsSinceEpoch();
    if (resetsInSeconds)
        j["resetsInSeconds"] = *resetsInSeconds;
    if (eligiblePromo)
        j["eligiblePromo"] = eligiblePromo->toStdString();
    if (retryAfter)
        j["retryAfterMs"] = std::int64_t(retryAfter->count());
    if (!rawBody.isEmpty())
        j["rawBody"] = rawBody.toStdString();
    return j;
}

std::optional<milliseconds> parseRetryAfter(std::optional<QString> const& header, QDateTime now)
{
    if (!header)
        return std::nullopt;
    QString const value = header->trimmed();
    bool ok = false;
    auto const seconds = value.toLongLong(&ok);
    if (ok)
        return milliseconds(std::max<std::int64_t>(0, seconds) * 1000);
    auto date = parseHttpDate(value);
    if (!date) {
        QDateTime iso = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!iso.isValid())
            iso = QDateTime::fromString(value, Qt::ISODate);
        if (iso.isValid())
            date = iso;
    }
    if (!date)
        return std::nullopt;
    return milliseconds(std::max<qint64>(0, now.msecsTo(*date)));
}

std::optional<RateLimitInfo> parseRateLimitInfo(
    QString const& body, HeaderList const& headers, int statusCode, QDateTime now)
{
    if (statusCode != 429)
        return std::nullopt;
    RateLimitInfo info;
    info.rawBody = body;
    std::optional<QString> retryAfter;
    for (auto const& [name, value] : headers) {
        if (QString::fromLatin1(name).compare(QLatin1String("retry-after"), Qt::CaseInsensitive) == 0) {
            retryAfter = QString::fromLatin1(value);
            break;
        }
    }
    info.retryAfter = parseRetryAfter(retryAfter, now);

    QString const trimmed = body.trimmed();
    if (!trimmed.startsWith(QLatin1Char('{')))
        return info;
    Json root;
    try {
        root = parseJsonStrict(QStringView(trimmed));
    } catch (FormatError const&) {
        return info;
    }
    if (!root.is_object())
        return info;
    Json const& error = root.contains("error") && root["error"].is_object() ? root["error"] : root;
    info.errorType = textField(error, "type");
    info.planType = textField(error, "plan_type");
    if (auto const at = intField(error, "resets_at"); at && *at > 0) {
        // A time past what a date can hold is no reset time at all.
        QDateTime const when = QDateTime::fromSecsSinceEpoch(*at, QTimeZone::utc());
        if (when.isValid())
            info.resetsAt = when;
    }
    info.resetsInSeconds = intField(error, "resets_in_seconds");
    info.eligiblePromo = textField(error, "eligible_promo");
    return info;
}

QString formatHumanCountdown(milliseconds duration)
{
    auto const s = duration.count() / 1000;
    if (s <= 59)
        return QStringLiteral("in %1 sec").arg(s);
    if (s <= 3599)
        return QStringLiteral("in %1 min").arg(s / 60);
    if (s >= 86400) {
        auto const days = s / 86400;
        return QStringLiteral("in %1 %2").arg(days).arg(days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
    }
    auto const hours = s / 3600;
    return QStringLiteral("in %1 %2").arg(hours).arg(hours == 1 ? QStringLiteral("hour") : QStringLiteral("hours"));
}

QString formatResetStamp(QDateTime const& when)
{
    static char const* const months[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    QDateTime const local = when.toLocalTime();
    if (!local.isValid())
        return QString();
    return QStringLiteral("%1 %2, %3:%4")
        .arg(QLatin1String(months[local.date().month() - 1]))
        .arg(local.date().day())
        .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

QString formatRateLimitMessage(RateLimitInfo const& info, QDateTime now)
{
    QString text = rateLimitTitle(info) + resetSentence(info, now);
    if (info.eligiblePromo && !info.eligiblePromo->isEmpty())
        text += QStringLiteral(" Promo available: ") + *info.eligiblePromo + QLatin1Char('.');
    text += QStringLiteral("\nNext: switch to a model or provider with available quota (/model in the CLI, or provider "
                           "settings in the app).");
    return text;
}

} // namespace tessarin::agent_harness
