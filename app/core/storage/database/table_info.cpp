#include "app/core/storage/database/table_info.h"
#include "app/core/storage/database/sql_value.h"

#include <QStringList>

namespace tessarin::storage {

QString quoteIdentifier(QStringView name)
{
    QString out = name.toString();
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString quoteLiteral(QStringView text)
{
    QString out = text.toString();
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString describeSqlValue(SqlValue const& value)
{
    if (auto const* i = std::get_if<qint64>(&value))
        return QString::number(*i);
    if (auto const* d = std::get_if<double>(&value))
        return QString::number(*d, 'g', 17);
    if (auto const* s = std::get_if<QString>(&value))
        return *s;
    return QStringLiteral("null");
}

QString ColumnInfo::sqlType() const
{
    switch (kind) {
    case ColumnKind::Text:
        return QStringLiteral("TEXT");
    case ColumnKind::Real:
        return QStringLiteral("REAL");
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
    case ColumnKind::DateTime:
        return QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

QString ColumnInfo::definition() const
{
    QString out = quoteIdentifier(sqlName) + QLatin1Char(' ') + sqlType()
        + (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (hasDefault())
        out += QStringLiteral(" DEFAULT ")
            + (defaultIsExpression ? QLatin1Char('(') + defaultSql + QLatin1Char(')') : defaultSql);
    if (kind == ColumnKind::Boolean)
        out += QStringLiteral(" CHECK (") + quoteIdentifier(sqlName) + QStringLiteral(" IN (0, 1))");
    if (!constraint.isEmpty())
        out += QLatin1Char(' ') + constraint;
    return out;
}

ColumnInfo const* TableInfo::column(QStringView name) const
{
    for (auto const& c : columns)
        if (c.sqlName == name)
            return &c;
    return nullptr;
}

QString TableInfo::createSql() const
{
    QStringList defs;
    for (auto const& c : columns)
        defs << c.definition();
    QStringList keys;
    for (auto const& k : primaryKey)
        keys << quoteIdentifier(k);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoteIdentifier(sqlName) + QStringLiteral(" (")
        + defs.join(QStringLiteral(", ")) + QStringLiteral(", PRIMARY KEY (") + keys.join(QStringLiteral(", "))
        + QStringLiteral("));");
}

QString TableInfo::addColumnSql(ColumnInfo const& c) const
{
    return QStringLiteral("ALTER TABLE ") + quoteIdentifier(sqlName) + QStringLiteral(" ADD COLUMN ") + c.definition()
        + QLatin1Char(';');
}

} // namespace tessarin::storage
