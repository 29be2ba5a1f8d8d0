#include "app/shared/records/jwt.h"

#include "app/platform/values/json.h"

#include <QByteArray>
#include <QStringList>
#include <limits>

namespace tessarin::records {

namespace {

    // A token payload is a few hundred bytes; anything far larger is not a session token.
    constexpr qsizetype maxPayloadChars = 64 * 1024;

    std::optional<values::Json> payloadOf(QString const& token)
    {
        QStringList parts = token.split(u'.');
        if (parts.size() != 3 || parts[1].size() > maxPayloadChars)
            return std::nullopt;
        QByteArray text = parts[1].toLatin1();
        // Both alphabets are accepted; the padding that JWTs leave out is added back.
        text.replace('-', '+').replace('_', '/');
        while (text.size() % 4 != 0)
            text.append('=');
        auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        auto json = values::parseJson(*decoded, { .maxBytes = maxPayloadChars, .maxDepth = 32 });
        if (!json || !json->is_object())
            return std::nullopt;
        return std::move(*json);
    }

    // "exp" as seconds: an integer as is, another value through its text; none when neither.
    std::optional<qint64> expSeconds(values::Json const& payload)
    {
        auto it = payload.find("exp");
        if (it == payload.end())
            return std::nullopt;
        if (it->is_number_unsigned()) {
            auto value = it->get<quint64>();
            if (value > quint64(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(value);
        }
        if (it->is_number_integer())
            return it->get<qint64>();
        QString text = it->is_string() ? values::stringOf(*it) : QString::fromStdString(it->dump());
        bool ok = false;
        qint64 value = text.toLongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

    // QDateTime holds milliseconds in a qint64 and refuses years beyond its range; stay well
    // inside both.
    constexpr qint64 maxSeconds = qint64(200'000) * 365 * 24 * 3600;

} // namespace

std::optional<QDateTime> jwtExpiry(QString const& token)
{
    auto payload = payloadOf(token);
    if (!payload)
        return std::nullopt;
    auto seconds = expSeconds(*payload);
    if (!seconds || *seconds > maxSeconds || *seconds < -maxSeconds)
        return std::nullopt;
    QDateTime at = QDateTime::fromSecsSinceEpoch(*seconds, Qt::LocalTime);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

bool isTokenValid(QString const& token, QDateTime const& now)
{
    auto payload = payloadOf(token);
    if (!payload)
        return false;
    qint64 seconds = expSeconds(*payload).value_or(0);
    return seconds > now.toSecsSinceEpoch();
}

} // namespace tessarin::records
