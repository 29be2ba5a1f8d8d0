#pragma once

// One field table per model drives its JSON writer, its table reader, equality, hash and
// text form, so key order and omission rules cannot drift apart. A model declares
//
//   template <> struct ModelTraits<Pagination> {
//       static constexpr char const* name = "Pagination";
//       static constexpr auto fields = std::tuple {
//           field("total_pages", "totalPages", &Pagination::totalPages), ... };
//   };
//
// Member kinds: QString, bool, Integer, double, DateTime, Json, another model, QList of
// those, and std::optional of any of them (an optional member is absent when the key is
// absent or null, and is written as null). A member that is not optional must be present
// and not null unless its rule says `orDefault`, which keeps the member's default instead.

#include "app/shared/models/date_text.h"
#include "app/shared/models/json_content.h"
#include "app/shared/models/model_error.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>

namespace tessarin::models {

using Integer = std::int64_t;

enum class NumberRead : std::uint8_t {
    Integer, // only a JSON integer within the 64-bit range
    Truncate, // any JSON number, truncated toward zero; outside the 64-bit range fails
};

enum class DateRead : std::uint8_t {
    Strict, // text that must be a date-time
    Lenient, // text; empty or not a date-time gives absent
    Loose, // any value; non-empty text that is a date-time, else absent; never fails
};

struct Rule {
    bool orDefault = false;
    NumberRead number = NumberRead::Integer;
    DateRead date = DateRead::Strict;
};

inline constexpr Rule orDefault { .orDefault = true };
inline constexpr Rule truncated { .number = NumberRead::Truncate };
inline constexpr Rule truncatedOrDefault { .orDefault = true, .number = NumberRead::Truncate };
inline constexpr Rule lenientDate { .date = DateRead::Lenient };
inline constexpr Rule looseDate { .date = DateRead::Loose };

// A reader of one key written by hand, for keys whose reading the kinds above cannot say.
// It gets the value, or nullptr when the key is absent.
template <class M> using ReadHook = std::expected<M, ModelError> (*)(Json const* value);

template <class T, class M> struct Field {
    char const* key;
    char const* name;
    M T::*member;
    Rule rule {};
    ReadHook<M> hook = nullptr;
};

template <class T, class M>
constexpr Field<T, M> field(char const* key, char const* name, M T::*member, Rule rule = {}, ReadHook<M> hook = nullptr)
{
    return { key, name, member, rule, hook };
}

template <class T> struct ModelTraits;

template <class T>
concept Model = requires
{
    {
        ModelTraits<T>::name
        } -> std::convertible_to<char const*>;
    ModelTraits<T>::fields;
};

template <class T> struct IsOptional : std::false_type {
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {
};

// ---- per-kind codecs ----------------------------------------------------------------

inline Json writeValue(QString const& value) { return values::jsonString(value); }
inline Json writeValue(bool value) { return value; }
inline Json writeValue(Integer value) { return value; }
inline Json writeValue(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }
inline Json writeValue(DateTime const& value) { return values::jsonString(writeDateTime(value)); }
inline Json writeValue(Json const& value) { return value; }
template <Model T> Json writeValue(T const& value);
template <class E> Json writeValue(QList<E> const& list);
template <class E> Json writeValue(std::optional<E> const& value);

inline ModelError wrongKind(char const* expected, Json const& found)
{
    return ModelError::type(QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), jsonKindName(found)));
}

inline std::expected<QString, ModelError> readValue(Json const& v, QString const*, Rule)
{
    if (!v.is_string())
        return std::unexpected(wrongKind("text", v));
    return QString::fromStdString(v.get_ref<std::string const&>());
}

inline std::expected<bool, ModelError> readValue(Json const& v, bool const*, Rule)
{
    if (!v.is_boolean())
        return std::unexpected(wrongKind("a flag", v));
    return v.get<bool>();
}

inline std::expected<Integer, ModelError> readValue(Json const& v, Integer const*, Rule rule)
{
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<Integer>::max());
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > limit)
            return std::unexpected(ModelError::type(QStringLiteral("integer outside the 64-bit range")));
        return static_cast<Integer>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer())
        return v.get<Integer>();
    if (v.is_number_float() && rule.number == NumberRead::Truncate) {
        double const d = std::trunc(v.get<double>());
        // 2^63 is exact as a double; every double in [-2^63, 2^63) converts without overflow.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            return std::unexpected(ModelError::type(QStringLiteral("number outside the 64-bit range")));
        return static_cast<Integer>(d);
    }
    return std::unexpected(wrongKind(rule.number == NumberRead::Truncate ? "a number" : "an integer", v));
}

inline std::expected<double, ModelError> readValue(Json const& v, double const*, Rule)
{
    if (!v.is_number())
        return std::unexpected(wrongKind("a number", v));
    return v.get<double>();
}

inline std::expected<DateTime, ModelError> readValue(Json const& v, DateTime const*, Rule)
{
    if (!v.is_string())
        return std::unexpected(wrongKind("date-time text", v));
    return readDateTimeStrict(QString::fromStdString(v.get_ref<std::string const&>()));
}

inline std::expected<Json, ModelError> readValue(Json const& v, Json const*, Rule) { return v; }

template <Model T> std::expected<T, ModelError> readValue(Json const& v, T const*, Rule);

template <class E> std::expected<QList<E>, ModelError> readValue(Json const& v, QList<E> const*, Rule rule)
{
    if (!v.is_array())
        return std::unexpected(wrongKind("a list", v));
    QList<E> list;
    list.reserve(static_cast<qsizetype>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].is_null() && !IsOptional<E>::value)
            return std::unexpected(wrongKind("a value", v[i]).under(QStringLiteral("[%1]").arg(i)));
        auto element = readValue(v[i], static_cast<E const*>(nullptr), rule);
        if (!element)
            return std::unexpected(element.error().under(QStringLiteral("[%1]").arg(i)));
        list.push_back(std::move(*element));
    }
    return list;
}

template <class E>
std::expected<std::optional<E>, ModelError> readValue(Json const& v, std::optional<E> const*, Rule rule)
{
    if (v.is_null())
        return std::optional<E> {};
    if constexpr (std::is_same_v<E, DateTime>) {
        if (rule.date == DateRead::Loose) {
            if (!v.is_string() || v.get_ref<std::string const&>().empty())
                return std::optional<E> {};
            return readDateTimeLenient(QString::fromStdString(v.get_ref<std::string const&>()));
        }
        if (rule.date == DateRead::Lenient) {
            if (!v.is_string())
                return std::unexpected(wrongKind("date-time text", v));
            return readDateTimeLenient(QString::fromStdString(v.get_ref<std::string const&>()));
        }
    }
    auto value = readValue(v, static_cast<E const*>(nullptr), rule);
    if (!value)
        return std::unexpected(value.error());
    return std::optional<E>(std::move(*value));
}

// ---- equality, hash and text per kind ----------------------------------------------

inline bool equalValue(Json const& a, Json const& b) { return jsonContentEqual(a, b); }
template <class V>
requires(!std::is_same_v<V, Json>) bool equalValue(V const& a, V const& b);
template <class E> bool equalValue(QList<E> const& a, QList<E> const& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!equalValue(a[i], b[i]))
            return false;
    return true;
}
template <class E> bool equalValue(std::optional<E> const& a, std::optional<E> const& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || equalValue(*a, *b);
}
template <class V>
requires(!std::is_same_v<V, Json>) bool equalValue(V const& a, V const& b) { return a == b; }

inline std::size_t hashValue(std::size_t seed, QString const& v) { return ::qHash(v, seed); }
inline std::size_t hashValue(std::size_t seed, bool v) { return ::qHash(v ? 3u : 2u, seed); }
inline std::size_t hashValue(std::size_t seed, Integer v) { return ::qHash(static_cast<qint64>(v), seed); }
inline std::size_t hashValue(std::size_t seed, double v) { return ::qHash(v, seed); }
inline std::size_t hashValue(std::size_t seed, DateTime const& v) { return values::qHash(v, seed); }
inline std::size_t hashValue(std::size_t seed, Json const& v) { return jsonContentHash(v, seed); }
template <Model T> std::size_t hashValue(std::size_t seed, T const& v);
template <class E> std::size_t hashValue(std::size_t seed, QList<E> const& list)
{
    std::size_t h = ::qHash(list.size(), seed);
    for (auto const& element : list)
        h = hashValue(h, element);
    return h;
}
template <class E> std::size_t hashValue(std::size_t seed, std::optional<E> const& v)
{
    return v ? hashValue(::qHash(1u, seed), *v) : ::qHash(0u, seed);
}

inline QString textValue(QString const& v) { return v; }
inline QString textValue(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString textValue(Integer v) { return QString::number(v); }
inline QString textValue(double v) { return QString::number(v, 'g', 17); }
inline QString textValue(DateTime const& v) { return v.toString(); }
inline QString textValue(Json const& v) { return jsonText(v); }
template <Model T> QString textValue(T const& v);
template <class E> QString textValue(QList<E> const& list)
{
    QStringList parts;
    for (auto const& element : list)
        parts << textValue(element);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
template <class E> QString textValue(std::optional<E> const& v) { return v ? textValue(*v) : QStringLiteral("null"); }

// ---- the table-driven operations ---------------------------------------------------

template <class T, class F> void forEachField(F&& f)
{
    std::apply([&](auto const&... fields) { (f(fields), ...); }, ModelTraits<T>::fields);
}

// The JSON object of a model: every key in table order, absent values as null.
template <Model T> Json toJson(T const& model)
{
    Json object = Json::object();
    forEachField<T>([&](auto const& f) { object[f.key] = writeValue(model.*(f.member)); });
    return object;
}

// Reads a model from a JSON object with its table: all or nothing.
template <Model T> std::expected<T, ModelError> readModel(Json const& object)
{
    if (!object.is_object())
        return std::unexpected(wrongKind("an object", object));
    T model {};
    std::optional<ModelError> failure;
    forEachField<T>([&](auto const& f) {
        if (failure)
            return;
        using M = std::remove_cvref_t<decltype(model.*(f.member))>;
        auto const found = object.find(f.key);
        Json const* value = found == object.end() ? nullptr : &*found;
        if (f.hook) {
            auto read = f.hook(value);
            if (!read)
                failure = read.error().under(QString::fromLatin1(f.key));
            else
                model.*(f.member) = std::move(*read);
            return;
        }
        if (!value || value->is_null()) {
            if constexpr (!IsOptional<M>::value) {
                if (!f.rule.orDefault)
                    failure = ModelError::type(
                        value ? QStringLiteral("required value is null") : QStringLiteral("required key is absent"))
                                  .under(QString::fromLatin1(f.key));
            }
            return;
        }
        auto read = readValue(*value, static_cast<M const*>(nullptr), f.rule);
        if (!read)
            failure = read.error().under(QString::fromLatin1(f.key));
        else
            model.*(f.member) = std::move(*read);
    });
    if (failure)
        return std::unexpected(*failure);
    return model;
}

template <Model T> bool modelEqual(T const& a, T const& b)
{
    bool equal = true;
    forEachField<T>([&](auto const& f) { equal = equal && equalValue(a.*(f.member), b.*(f.member)); });
    return equal;
}

template <Model T> std::size_t modelHash(T const& model, std::size_t seed = 0)
{
    std::size_t h = ::qHash(QByteArrayView(ModelTraits<T>::name), seed);
    forEachField<T>([&](auto const& f) { h = hashValue(h, model.*(f.member)); });
    return h;
}

// "Pagination(totalPages: 3, currentPage: 1, pageSize: 20)"
template <Model T> QString modelText(T const& model)
{
    QStringList parts;
    forEachField<T>([&](auto const& f) {
        parts << QString::fromLatin1(f.name) + QStringLiteral(": ") + textValue(model.*(f.member));
    });
    return QString::fromLatin1(ModelTraits<T>::name) + QLatin1Char('(') + parts.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

// A copy with one field changed: withField(regulation, &Regulation::isBookmarked, true).
// Giving std::nullopt for an optional field clears it.
template <Model T, class M, class V> T withField(T model, M T::*member, V&& value)
{
    model.*member = std::forward<V>(value);
    return model;
}

template <Model T> bool operator==(T const& a, T const& b) { return modelEqual(a, b); }

template <Model T> std::size_t qHash(T const& model, std::size_t seed = 0) { return modelHash(model, seed); }

template <Model T> Json writeValue(T const& value) { return toJson(value); }
template <class E> Json writeValue(QList<E> const& list)
{
    Json array = Json::array();
    for (auto const& element : list)
        array.push_back(writeValue(element));
    return array;
}
template <class E> Json writeValue(std::optional<E> const& value) { return value ? writeValue(*value) : Json(nullptr); }
template <Model T> std::expected<T, ModelError> readValue(Json const& v, T const*, Rule) { return readModel<T>(v); }
template <Model T> std::size_t hashValue(std::size_t seed, T const& v) { return modelHash(v, seed); }
template <Model T> QString textValue(T const& v) { return modelText(v); }

} // namespace tessarin::models
