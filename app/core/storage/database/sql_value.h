#pragma once

// Values as SQLite stores them, and the slots of a value set.

#include <QString>
#include <QtGlobal>
#include <variant>

namespace tessarin::storage {

// One value as SQLite stores it: NULL, INTEGER, REAL or TEXT (no table here has blobs).
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

inline bool isNull(SqlValue const& value) { return std::holds_alternative<std::monostate>(value); }

// An SQL expression written into a statement instead of a bound value.
struct SqlExpression {
    QString sql;
    bool operator==(SqlExpression const&) const = default;
};

// A present slot of a value set holds either a plain value or an expression.
using SlotValue = std::variant<SqlValue, SqlExpression>;

QString describeSqlValue(SqlValue const& value);

} // namespace tessarin::storage
