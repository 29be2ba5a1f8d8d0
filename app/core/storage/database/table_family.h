#pragma once

// The table family: each table is declared once as data (its columns and the row field each
// column fills); the CREATE statement, the row reader, the JSON form, equality, hash, the
// diagnostic texts, the value set and its integrity check all follow from that declaration.

#include "app/core/storage/database/connection.h"
#include "app/core/storage/database/sql_value.h"
#include "app/core/storage/database/storage_error.h"
#include "app/core/storage/database/table_info.h"
#include "app/platform/errors/try.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace tessarin::storage {

template <class R>
using FieldRef = std::variant<QString R::*, std::optional<QString> R::*, qint64 R::*, std::optional<qint64> R::*,
    std::optional<double> R::*, bool R::*, QDateTime R::*, std::optional<QDateTime> R::*>;

template <class R> struct TableDef {
    TableInfo info;
    std::vector<FieldRef<R>> fields;
};

namespace detail {

    // Whole seconds since the epoch; the sub-second part is dropped (rounded towards the past).
    inline qint64 toEpochSeconds(QDateTime const& t)
    {
        qint64 ms = t.toMSecsSinceEpoch();
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    }

    inline SqlValue toSql(QString const& v) { return v; }
    inline SqlValue toSql(qint64 v) { return v; }
    inline SqlValue toSql(double v) { return v; }
    inline SqlValue toSql(bool v) { return qint64(v ? 1 : 0); }
    inline SqlValue toSql(QDateTime const& v) { return toEpochSeconds(v); }
    template <class T> SqlValue toSql(std::optional<T> const& v) { return v ? toSql(*v) : SqlValue {}; }

    DbResult<QString> readText(SqlValue const& v);
    DbResult<qint64> readInteger(SqlValue const& v);
    DbResult<double> readReal(SqlValue const& v);
    DbResult<QDateTime> readDateTime(SqlValue const& v);

    template <class T> DbResult<T> readAs(SqlValue const& v)
    {
        if constexpr (std::is_same_v<T, QString>)
            return readText(v);
        else if constexpr (std::is_same_v<T, qint64>)
            return readInteger(v);
        else if constexpr (std::is_same_v<T, double>)
            return readReal(v);
        else if constexpr (std::is_same_v<T, bool>) {
            auto i = TRY(readInteger(v));
            return i != 0;
        } else
            return readDateTime(v);
    }

    template <class T> struct Unwrap {
        using type = T;
        static constexpr bool optional = false;
    };
    template <class T> struct Unwrap<std::optional<T>> {
        using type = T;
        static constexpr bool optional = true;
    };

    nlohmann::ordered_json jsonOf(QString const& v);
    inline nlohmann::ordered_json jsonOf(qint64 v) { return v; }
    inline nlohmann::ordered_json jsonOf(double v) { return v; }
    inline nlohmann::ordered_json jsonOf(bool v) { return v; }
    inline nlohmann::ordered_json jsonOf(QDateTime const& v) { return v.toMSecsSinceEpoch(); }
    template <class T> nlohmann::ordered_json jsonOf(std::optional<T> const& v)
    {
        return v ? jsonOf(*v) : nlohmann::ordered_json(nullptr);
    }

    QString textOf(QString const& v);
    inline QString textOf(qint64 v) { return QString::number(v); }
    inline QString textOf(double v) { return QString::number(v, 'g', 17); }
    inline QString textOf(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    QString textOf(QDateTime const& v);
    template <class T> QString textOf(std::optional<T> const& v) { return v ? textOf(*v) : QStringLiteral("null"); }

    inline size_t hashOf(QString const& v) { return qHash(v); }
    inline size_t hashOf(qint64 v) { return qHash(v); }
    inline size_t hashOf(double v) { return qHash(v); }
    inline size_t hashOf(bool v) { return qHash(v); }
    inline size_t hashOf(QDateTime const& v) { return qHash(v.toMSecsSinceEpoch()); }
    template <class T> size_t hashOf(std::optional<T> const& v) { return v ? hashOf(*v) * 31 + 1 : 0; }

} // namespace detail

// One column of a table, declared in one entry: its SQL name, the row member it fills, the
// member's name in diagnostics and the JSON form, and its default or reference if it has
// one. The member's type gives the column's kind and whether it may hold NULL; a timestamp
// that may not be NULL defaults to the current time.
template <class R> struct Column {
    ColumnInfo info;
    FieldRef<R> field;
};

struct ColumnDefault {
    QString sql;
};
inline ColumnDefault byDefault(char const* text) { return { quoteLiteral(QString::fromUtf8(text)) }; }
inline ColumnDefault byDefault(int value) { return { QString::number(value) }; }
inline ColumnDefault byDefault(bool value) { return { value ? QStringLiteral("1") : QStringLiteral("0") }; }

struct ColumnReference {
    QString sql;
};
// "REFERENCES <target>", for example references("workspaces (id) ON DELETE SET NULL").
inline ColumnReference references(char const* target)
{
    return { QStringLiteral("REFERENCES ") + QString::fromUtf8(target) };
}

namespace detail {
    template <class T> constexpr ColumnKind kindOf()
    {
        if constexpr (std::is_same_v<T, QString>)
            return ColumnKind::Text;
        else if constexpr (std::is_same_v<T, qint64>)
            return ColumnKind::Integer;
        else if constexpr (std::is_same_v<T, double>)
            return ColumnKind::Real;
        else if constexpr (std::is_same_v<T, bool>)
            return ColumnKind::Boolean;
        else
            return ColumnKind::DateTime;
    }

    inline void applyOption(ColumnInfo& c, ColumnDefault const& option) { c.defaultSql = option.sql; }
    inline void applyOption(ColumnInfo& c, ColumnReference const& option) { c.constraint = option.sql; }
} // namespace detail

template <class R, class T, class... Options>
Column<R> column(char const* sqlName, T R::*member, char const* field, Options const&... options)
{
    using Plain = typename detail::Unwrap<T>::type;
    ColumnInfo c;
    c.sqlName = QString::fromUtf8(sqlName);
    c.field = QString::fromUtf8(field);
    c.kind = detail::kindOf<Plain>();
    c.nullable = detail::Unwrap<T>::optional;
    if constexpr (std::is_same_v<Plain, QDateTime>) {
        if (!c.nullable) {
            c.defaultSql = QString::fromLatin1(currentTimeDefault);
            c.defaultIsExpression = true;
        }
    }
    (detail::applyOption(c, options), ...);
    return Column<R> { std::move(c), FieldRef<R>(member) };
}

// A table declaration: its SQL name, the names of its row and value-set classes, its primary
// key and its columns in order.
template <class R>
TableDef<R> makeTable(char const* sqlName, char const* rowClass, char const* companionClass,
    std::initializer_list<char const*> primaryKey, std::vector<Column<R>> columns)
{
    TableDef<R> def;
    def.info.sqlName = QString::fromUtf8(sqlName);
    def.info.rowClass = QString::fromUtf8(rowClass);
    def.info.companionClass = QString::fromUtf8(companionClass);
    for (char const* key : primaryKey)
        def.info.primaryKey.push_back(QString::fromUtf8(key));
    for (auto& c : columns) {
        def.info.columns.push_back(std::move(c.info));
        def.fields.push_back(c.field);
    }
    return def;
}

template <class R> TableInfo const& tableInfo() { return R::table().info; }

// Where each column of R sits in a result, found by label: the column name, or with a
// table prefix, the prefix, a dot and the column name. -1 marks a missing column.
template <class R> std::vector<int> columnPositions(ResultRow const& row, QString const& prefix = {})
{
    QString const labelPrefix = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    std::vector<int> positions;
    for (auto const& column : R::table().info.columns)
        positions.push_back(row.indexOf(labelPrefix + column.sqlName));
    return positions;
}

template <class R> DbResult<R> readRowAt(ResultRow const& row, std::vector<int> const& positions)
{
    auto const& def = R::table();
    R out {};
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        auto const& column = def.info.columns[i];
        SqlValue const* cell = positions[i] < 0 ? nullptr : row.cell(std::size_t(positions[i]));
        if (!cell)
            return storageFailure(StorageErrorKind::BadRow,
                QStringLiteral("%1: the result has no column %2").arg(def.info.rowClass, column.sqlName));
        TRY(std::visit(
            [&](auto member) -> DbResult<void> {
                using Field = std::remove_reference_t<decltype(out.*member)>;
                using Plain = typename detail::Unwrap<Field>::type;
                if (isNull(*cell)) {
                    if constexpr (detail::Unwrap<Field>::optional) {
                        out.*member = std::nullopt;
                        return {};
                    } else
                        return storageFailure(StorageErrorKind::BadRow,
                            QStringLiteral("%1: column %2 is NULL but may not be")
                                .arg(def.info.rowClass, column.sqlName));
                }
                auto value = detail::readAs<Plain>(*cell);
                if (!value)
                    return storageFailure(StorageErrorKind::BadRow,
                        QStringLiteral("%1: column %2: %3")
                            .arg(def.info.rowClass, column.sqlName, value.error().message));
                out.*member = std::move(*value);
                return {};
            },
            def.fields[i]));
    }
    return out;
}

// Reads one result row into a row object by column label.
template <class R> DbResult<R> readRow(ResultRow const& row, QString const& prefix = {})
{
    return readRowAt<R>(row, columnPositions<R>(row, prefix));
}

template <class R> DbResult<std::vector<R>> readRows(DbResult<std::vector<ResultRow>> const& rows)
{
    if (!rows)
        return std::unexpected(rows.error());
    std::vector<R> out;
    if (rows->empty())
        return out;
    out.reserve(rows->size());
    // The rows of one result share their labels, so the columns are found once.
    auto const positions = columnPositions<R>(rows->front());
    for (auto const& row : *rows) {
        auto r = TRY(readRowAt<R>(row, positions));
        out.push_back(std::move(r));
    }
    return out;
}

template <class R> nlohmann::ordered_json rowToJson(R const& row)
{
    auto const& def = R::table();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        std::visit([&](auto member) { out[def.info.columns[i].field.toStdString()] = detail::jsonOf(row.*member); },
            def.fields[i]);
    return out;
}

template <class R> bool rowsEqual(R const& a, R const& b)
{
    for (auto const& field : R::table().fields) {
        bool same = std::visit([&](auto member) { return a.*member == b.*member; }, field);
        if (!same)
            return false;
    }
    return true;
}

template <class R> size_t rowHash(R const& row)
{
    size_t h = qHash(tableInfo<R>().rowClass);
    for (auto const& field : R::table().fields)
        h = h * 1000003u ^ std::visit([&](auto member) { return detail::hashOf(row.*member); }, field);
    return h;
}

template <class R> QString rowText(R const& row)
{
    auto const& def = R::table();
    QStringList parts;
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        parts << def.info.columns[i].field + QStringLiteral(": ")
                + std::visit([&](auto member) { return detail::textOf(row.*member); }, def.fields[i]);
    return def.info.rowClass + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Every row class gets value equality, a hash and its diagnostic text from its declaration.
#define TESSARIN_STORAGE_ROW(Row)                                                                                      \
    static ::tessarin::storage::TableDef<Row> const& table();                                                          \
    bool operator==(Row const& other) const { return ::tessarin::storage::rowsEqual(*this, other); }                   \
    nlohmann::ordered_json toJson() const { return ::tessarin::storage::rowToJson(*this); }                            \
    QString toString() const { return ::tessarin::storage::rowText(*this); }                                           \
    friend size_t qHash(Row const& row, size_t seed = 0) { return ::tessarin::storage::rowHash(row) ^ seed; }

// One failing field of a value set, under the field's name.
struct IntegrityFailure {
    QString field;
    QString reason;
};

enum class CheckFor { Insert, Update };

// A value set: one slot per column plus SQLite's rowid, each absent or present. Absent
// slots stay out of the statement; a present null writes NULL.
template <class R> class Companion {
public:
    Companion()
        : m_slots(R::table().fields.size() + 1)
    {
    }

    template <class T> Companion& set(T R::*field, std::type_identity_t<T> value)
    {
        m_slots[indexOf(field)] = SlotValue { detail::toSql(value) };
        return *this;
    }
    // A present NULL in any column; for a NOT NULL column the integrity check refuses it.
    template <class T> Companion& setNull(T R::*field)
    {
        m_slots[indexOf(field)] = SlotValue { SqlValue {} };
        return *this;
    }
    template <class T> Companion& setExpression(T R::*field, QString sql)
    {
        m_slots[indexOf(field)] = SlotValue { SqlExpression { std::move(sql) } };
        return *this;
    }
    template <class T> bool isPresent(T R::*field) const { return m_slots[indexOf(field)].has_value(); }
    template <class T> std::optional<SlotValue> slot(T R::*field) const { return m_slots[indexOf(field)]; }

    // Present slots as (SQL column name, value), in slot order.
    std::vector<std::pair<QString, SlotValue>> columnMap() const
    {
        auto const& info = tableInfo<R>();
        std::vector<std::pair<QString, SlotValue>> out;
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i])
                out.emplace_back(
                    i < info.columns.size() ? info.columns[i].sqlName : QStringLiteral("rowid"), *m_slots[i]);
        return out;
    }

    std::vector<IntegrityFailure> integrityFailures(CheckFor purpose) const
    {
        auto const& info = tableInfo<R>();
        std::vector<IntegrityFailure> failures;
        for (std::size_t i = 0; i < info.columns.size(); ++i) {
            auto const& column = info.columns[i];
            auto const& slot = m_slots[i];
            if (slot) {
                auto const* plain = std::get_if<SqlValue>(&*slot);
                if (plain && isNull(*plain) && !column.nullable)
                    failures.push_back(
                        { column.field, QStringLiteral("the column is not nullable, so null cannot be written") });
            } else if (purpose == CheckFor::Insert && column.requiredAtInsert()) {
                failures.push_back({ column.field, QStringLiteral("the column is required but not present") });
            }
        }
        return failures;
    }

    DbResult<void> validate(CheckFor purpose) const
    {
        auto failures = integrityFailures(purpose);
        if (failures.empty())
            return {};
        QString text = QStringLiteral("Invalid data in %1:").arg(tableInfo<R>().companionClass);
        for (auto const& f : failures)
            text += QStringLiteral("\n%1: %2").arg(f.field, f.reason);
        return storageFailure(StorageErrorKind::InvalidData, text);
    }

    QString toString() const
    {
        auto const& info = tableInfo<R>();
        QStringList parts;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            QString name = i < info.columns.size() ? info.columns[i].field : QStringLiteral("rowid");
            QString shown = QStringLiteral("absent");
            if (m_slots[i]) {
                if (auto const* plain = std::get_if<SqlValue>(&*m_slots[i]))
                    shown = QStringLiteral("present(") + describeSqlValue(*plain) + QLatin1Char(')');
                else
                    shown = QStringLiteral("present(") + std::get<SqlExpression>(*m_slots[i]).sql + QLatin1Char(')');
            }
            parts << name + QStringLiteral(": ") + shown;
        }
        return info.companionClass + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

private:
    template <class T> static std::size_t indexOf(T R::*field)
    {
        auto const& fields = R::table().fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (auto const* f = std::get_if<T R::*>(&fields[i]); f && *f == field)
                return i;
        std::abort(); // a member that is not a column of this table
    }

    std::vector<std::optional<SlotValue>> m_slots;
};

// How an insert treats an existing primary key.
enum class InsertMode { Plain, OrIgnore, OrUpdate };

// Synchronous statements over value sets; they run on the worker, alone or inside a
// transaction of the caller's.
template <class R>
DbResult<int> insertRow(Connection& db, Companion<R> const& values, InsertMode mode = InsertMode::Plain)
{
    TRY(values.validate(CheckFor::Insert));
    auto const& info = tableInfo<R>();
    QStringList names, marks, updates;
    std::vector<SqlValue> params;
    for (auto const& [name, slot] : values.columnMap()) {
        names << quoteIdentifier(name);
        if (auto const* plain = std::get_if<SqlValue>(&slot)) {
            marks << QStringLiteral("?");
            params.push_back(*plain);
        } else
            marks << std::get<SqlExpression>(slot).sql;
        bool isKey = std::find(info.primaryKey.begin(), info.primaryKey.end(), name) != info.primaryKey.end();
        if (!isKey && name != QLatin1String("rowid"))
            updates << quoteIdentifier(name) + QStringLiteral(" = excluded.") + quoteIdentifier(name);
    }
    QString sql
        = mode == InsertMode::OrIgnore ? QStringLiteral("INSERT OR IGNORE INTO ") : QStringLiteral("INSERT INTO ");
    sql += quoteIdentifier(info.sqlName);
    if (names.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (mode == InsertMode::OrUpdate) {
        QStringList keys;
        for (auto const& k : info.primaryKey)
            keys << quoteIdentifier(k);
        sql += QStringLiteral(" ON CONFLICT (") + keys.join(QStringLiteral(", ")) + QStringLiteral(") DO ")
            + (updates.isEmpty() ? QStringLiteral("NOTHING")
                                 : QStringLiteral("UPDATE SET ") + updates.join(QStringLiteral(", ")));
    }
    return db.execute(sql, params, { info.sqlName });
}

// Updates the rows matching `where` (SQL with ? marks bound from whereParams) with the present slots.
template <class R>
DbResult<int> updateRows(
    Connection& db, Companion<R> const& values, QString const& where, std::vector<SqlValue> whereParams)
{
    TRY(values.validate(CheckFor::Update));
    auto const& info = tableInfo<R>();
    QStringList sets;
    std::vector<SqlValue> params;
    for (auto const& [name, slot] : values.columnMap()) {
        if (auto const* plain = std::get_if<SqlValue>(&slot)) {
            sets << quoteIdentifier(name) + QStringLiteral(" = ?");
            params.push_back(*plain);
        } else
            sets << quoteIdentifier(name) + QStringLiteral(" = ") + std::get<SqlExpression>(slot).sql;
    }
    if (sets.isEmpty())
        return 0;
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    return db.execute(QStringLiteral("UPDATE ") + quoteIdentifier(info.sqlName) + QStringLiteral(" SET ")
            + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where,
        params, { info.sqlName });
}

template <class R>
DbResult<std::vector<R>> selectRows(
    Connection& db, QString const& whereAndOrder = {}, std::vector<SqlValue> params = {})
{
    QString sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(tableInfo<R>().sqlName);
    if (!whereAndOrder.isEmpty())
        sql += QLatin1Char(' ') + whereAndOrder;
    return readRows<R>(db.select(sql, params));
}

template <class R>
DbResult<std::optional<R>> selectOne(Connection& db, QString const& whereAndOrder, std::vector<SqlValue> params)
{
    auto rows = TRY(selectRows<R>(db, whereAndOrder, std::move(params)));
    if (rows.empty())
        return std::optional<R> {};
    return std::optional<R> { std::move(rows.front()) };
}

template <class R> DbResult<int> deleteRows(Connection& db, QString const& where, std::vector<SqlValue> params)
{
    auto const& info = tableInfo<R>();
    return db.execute(
        QStringLiteral("DELETE FROM ") + quoteIdentifier(info.sqlName) + QStringLiteral(" WHERE ") + where, params,
        { info.sqlName });
}

} // namespace tessarin::storage
