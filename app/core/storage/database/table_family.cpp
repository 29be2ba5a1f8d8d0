#include "app/core/storage/database/table_family.h"
#include "app/platform/errors/try.h"

#include <cmath>

namespace tessarin::storage::detail {

namespace {
    // The widest instant a stored date-time may denote: 100,000,000 days either side of the
    // epoch, in seconds. Anything further cannot be represented and fails the read.
    constexpr qint64 maxEpochSeconds = 8'640'000'000'000LL;
}

DbResult<QString> readText(SqlValue const& v)
{
    if (auto const* s = std::get_if<QString>(&v))
        return *s;
    if (auto const* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (auto const* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 17);
    return storageFailure(StorageErrorKind::BadRow, QStringLiteral("no text value"));
}

DbResult<qint64> readInteger(SqlValue const& v)
{
    if (auto const* i = std::get_if<qint64>(&v))
        return *i;
    if (auto const* d = std::get_if<double>(&v)) {
        if (std::isfinite(*d) && std::fabs(*d) < 9.2e18)
            return static_cast<qint64>(*d);
    }
    if (auto const* s = std::get_if<QString>(&v)) {
        bool ok = false;
        qint64 n = s->trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return storageFailure(StorageErrorKind::BadRow, QStringLiteral("not an integer"));
}

DbResult<double> readReal(SqlValue const& v)
{
    if (auto const* d = std::get_if<double>(&v))
        return *d;
    if (auto const* i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    if (auto const* s = std::get_if<QString>(&v)) {
        bool ok = false;
        double n = s->trimmed().toDouble(&ok);
        if (ok)
            return n;
    }
    return storageFailure(StorageErrorKind::BadRow, QStringLiteral("not a number"));
}

DbResult<QDateTime> readDateTime(SqlValue const& v)
{
    auto seconds = TRY(readInteger(v));
    if (seconds > maxEpochSeconds || seconds < -maxEpochSeconds)
        return storageFailure(StorageErrorKind::BadRow, QStringLiteral("date-time out of range"));
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
}

nlohmann::ordered_json jsonOf(QString const& v) { return v.toStdString(); }

QString textOf(QString const& v) { return v; }

QString textOf(QDateTime const& v) { return v.toString(Qt::ISODateWithMs); }

} // namespace tessarin::storage::detail
