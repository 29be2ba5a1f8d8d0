#include "app/core/storage/database/query_helpers.h"
#include "app/platform/errors/try.h"

#include <QSet>

namespace tessarin::storage {

namespace {
    // SQLite's default limit of bound parameters is far higher, but statements with
    // moderate lists stay cheap to prepare and cache.
    constexpr qsizetype idChunk = 500;
}

QString userFilter(UserId const& userId, std::vector<SqlValue>& params, QString const& column)
{
    if (!userId)
        return column + QStringLiteral(" IS NULL");
    params.push_back(*userId);
    return column + QStringLiteral(" = ?");
}

QStringList cleanIds(QStringList const& ids)
{
    QStringList out;
    QSet<QString> seen;
    for (auto const& raw : ids) {
        QString id = raw.trimmed();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        out << id;
    }
    return out;
}

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

DbResult<qint64> scalarInteger(Connection& db, QString const& sql, std::vector<SqlValue> const& params)
{
    auto rows = TRY(db.select(sql, params));
    if (rows.empty())
        return 0;
    auto const* cell = rows.front().cell(0);
    if (!cell)
        return 0;
    if (auto const* i = std::get_if<qint64>(cell))
        return *i;
    if (auto const* d = std::get_if<double>(cell))
        return static_cast<qint64>(*d);
    return 0;
}

DbResult<int> forIdChunks(
    Connection& db, QStringList const& ids, std::function<DbResult<int>(QString const&, std::vector<SqlValue>)> fn)
{
    (void)db;
    int total = 0;
    for (qsizetype start = 0; start < ids.size(); start += idChunk) {
        auto part = ids.mid(start, idChunk);
        std::vector<SqlValue> params(part.begin(), part.end());
        auto done = fn(placeholders(part.size()), std::move(params));
        if (!done)
            return done;
        total += *done;
    }
    return total;
}

} // namespace tessarin::storage
