#pragma once

// The SQL side of a table declaration: column kinds, definitions, defaults and the
// statements that create a table or add a column.

#include <QString>
#include <optional>
#include <vector>

namespace tessarin::storage {

enum class ColumnKind { Text, Integer, Real, Boolean, DateTime };

// The SQL default written into a column definition; for the current time every timestamp
// of the schema uses the same expression.
inline constexpr char const* currentTimeDefault = "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)";

// One column of a table, as its definition in SQL and its field in the row class.
struct ColumnInfo {
    QString sqlName;
    QString field;
    ColumnKind kind = ColumnKind::Text;
    bool nullable = false;
    QString defaultSql; // empty: no default; constants as written, expressions without parentheses
    bool defaultIsExpression = false;
    QString constraint; // a reference clause; boolean checks are added from the kind

    bool hasDefault() const { return !defaultSql.isEmpty(); }
    bool requiredAtInsert() const { return !nullable && !hasDefault(); }
    QString sqlType() const;
    // "name" TYPE NULL|NOT NULL [DEFAULT x] [constraint]
    QString definition() const;
};

struct TableInfo {
    QString sqlName;
    QString rowClass;
    QString companionClass;
    std::vector<ColumnInfo> columns;
    std::vector<QString> primaryKey;

    ColumnInfo const* column(QStringView sqlName) const;
    QString createSql() const;
    QString addColumnSql(ColumnInfo const& column) const;
};

QString quoteIdentifier(QStringView name);
QString quoteLiteral(QStringView text);

} // namespace tessarin::storage
