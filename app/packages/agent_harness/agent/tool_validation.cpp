#include "app/packages/agent_harness/agent/tool_validation.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>

namespace tessarin::agent_harness {

namespace {

    QString fromStd(std::string const& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

    std::string dumpCompact(Json const& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

    // The largest doubles that convert to a 64-bit integer without overflow.
    bool fitsInt64(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0; }

    bool isWhole(double d) { return std::isfinite(d) && std::trunc(d) == d; }

    // A number read from a text: an integer when the text is one, else a floating value. Decimal
    // integers, "0x" hexadecimal integers and decimal fractions with an optional exponent are
    // understood, each with an optional sign; white space around the text is ignored.
    std::optional<Json> parseNumber(QString const& text)
    {
        QByteArray const bytes = text.trimmed().toUtf8();
        if (bytes.isEmpty())
            return std::nullopt;
        char const* first = bytes.constData();
        char const* const last = first + bytes.size();
        bool negative = false;
        if (*first == '+' || *first == '-') {
            negative = *first == '-';
            ++first;
        }
        if (first == last || *first == '+' || *first == '-')
            return std::nullopt;
        if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
            std::uint64_t value = 0;
            auto [end, ec] = std::from_chars(first + 2, last, value, 16);
            if (ec != std::errc() || end != last)
                return std::nullopt;
            if (!negative && value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return Json(std::int64_t(value));
            if (negative && value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1)
                return Json(std::int64_t(0 - value));
            return Json(negative ? -double(value) : double(value));
        }
        bool digitsOnly = true;
        for (char const* p = first; p != last; ++p)
            digitsOnly = digitsOnly && *p >= '0' && *p <= '9';
        if (digitsOnly) {
            std::int64_t value = 0;
            std::string const signedText = (negative ? std::string("-") : std::string()) + std::string(first, last);
            auto [end, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
            if (ec == std::errc() && end == signedText.data() + signedText.size())
                return Json(value);
        }
        // Only plain decimal notation: "inf", "nan" and hexadecimal fractions are no numbers here.
        for (char const* p = first; p != last; ++p)
            if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' || *p == '+' || *p == '-'))
                return std::nullopt;
        double value = 0;
        auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
        if (ec != std::errc() || end != last || !std::isfinite(value))
            return std::nullopt;
        return Json(negative ? -value : value);
    }

    std::optional<double> numberValue(Json const& value)
    {
        if (value.is_number())
            return value.get<double>();
        return std::nullopt;
    }

    // A value's plain text form as the model would read it back: texts unquoted inside
    // collections, whole floating values with one decimal.
    QString plainText(Json const& value)
    {
        switch (value.type()) {
        case Json::value_t::null:
            return QStringLiteral("null");
        case Json::value_t::string:
            return fromStd(value.get_ref<std::string const&>());
        case Json::value_t::array: {
            QStringList items;
            for (auto const& item : value)
                items << plainText(item);
            return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        case Json::value_t::object: {
            QStringList items;
            for (auto const& [key, item] : value.items())
                items << fromStd(key) + QStringLiteral(": ") + plainText(item);
            return QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}');
        }
        default:
            return fromStd(dumpCompact(value));
        }
    }

    QString typeName(Json const& value)
    {
        switch (value.type()) {
        case Json::value_t::boolean:
            return QStringLiteral("bool");
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return QStringLiteral("int");
        case Json::value_t::number_float:
            return QStringLiteral("double");
        case Json::value_t::array:
            return QStringLiteral("array");
        case Json::value_t::object:
            return QStringLiteral("object");
        case Json::value_t::string:
            return QStringLiteral("string");
        default:
            return QStringLiteral("null");
        }
    }

    QString describe(Json const& value)
    {
        if (value.is_null())
            return QStringLiteral("null");
        if (value.is_string())
            return QLatin1Char('"') + fromStd(value.get_ref<std::string const&>()) + QLatin1Char('"');
        return plainText(value) + QStringLiteral(" (") + typeName(value) + QLatin1Char(')');
    }

    QStringList schemaTypes(Json const& schema)
    {
        if (!schema.is_object() || !schema.contains("type"))
            return {};
        Json const& type = schema["type"];
        if (type.is_string())
            return { fromStd(type.get_ref<std::string const&>()) };
        QStringList types;
        if (type.is_array())
            for (auto const& item : type)
                if (item.is_string())
                    types << fromStd(item.get_ref<std::string const&>());
        return types;
    }

    bool matchesType(Json const& value, QString const& type)
    {
        if (type == u"number")
            return value.is_number();
        if (type == u"integer")
            return value.is_number_integer() || (value.is_number_float() && isWhole(value.get<double>()));
        if (type == u"boolean")
            return value.is_boolean();
        if (type == u"string")
            return value.is_string();
        if (type == u"null")
            return value.is_null();
        if (type == u"array")
            return value.is_array();
        if (type == u"object")
            return value.is_object();
        return true;
    }

    std::optional<Json> wholeToInteger(double d)
    {
        if (isWhole(d) && fitsInt64(d))
            return Json(std::int64_t(d));
        return std::nullopt;
    }

    std::optional<Json> coercePrimitive(Json const& value, QString const& type)
    {
        if (type == u"number") {
            if (value.is_number())
                return value;
            if (value.is_boolean())
                return Json(value.get<bool>() ? 1 : 0);
            if (value.is_string())
                return parseNumber(fromStd(value.get_ref<std::string const&>()));
            return std::nullopt;
        }
        if (type == u"integer") {
            if (value.is_number_integer())
                return value;
            if (value.is_number_float())
                return wholeToInteger(value.get<double>());
            if (value.is_boolean())
                return Json(value.get<bool>() ? 1 : 0);
            if (value.is_string()) {
                auto number = parseNumber(fromStd(value.get_ref<std::string const&>()));
                if (!number)
                    return std::nullopt;
                if (number->is_number_integer())
                    return number;
                return wholeToInteger(number->get<double>());
            }
            return std::nullopt;
        }
        if (type == u"boolean") {
            if (value.is_boolean())
                return value;
            if (auto number = numberValue(value)) {
                if (*number == 1)
                    return Json(true);
                if (*number == 0)
                    return Json(false);
                return std::nullopt;
            }
            if (value.is_string()) {
                QString const text = fromStd(value.get_ref<std::string const&>());
                if (text.compare(u"true", Qt::CaseInsensitive) == 0)
                    return Json(true);
                if (text.compare(u"false", Qt::CaseInsensitive) == 0)
                    return Json(false);
            }
            return std::nullopt;
        }
        if (type == u"string") {
            if (value.is_string())
                return value;
            if (value.is_number() || value.is_boolean())
                return Json(dumpCompact(value));
            return std::nullopt;
        }
        if (type == u"null") {
            bool const nullish = value.is_null() || (value.is_string() && value.get_ref<std::string const&>().empty())
                || (value.is_number() && value.get<double>() == 0) || (value.is_boolean() && !value.get<bool>());
            if (nullish)
                return Json(nullptr);
            return std::nullopt;
        }
        return std::nullopt;
    }

    bool enumEquals(Json const& a, Json const& b)
    {
        if (a.is_number() && b.is_number()) {
            if (a.is_number_float() || b.is_number_float())
                return a.get<double>() == b.get<double>();
        }
        return a == b;
    }

    QString childPath(QString const& parent, QString const& name)
    {
        return parent.isEmpty() ? name : parent + QLatin1Char('.') + name;
    }

    class Validator {
    public:
        QStringList errors;

        Json validateObject(Json const& value, Json const& schema, QString const& path)
        {
            Json result = Json::object();
            Json const* properties
                = schema.is_object() && schema.contains("properties") && schema["properties"].is_object()
                ? &schema["properties"]
                : nullptr;
            std::vector<std::string> required;
            if (schema.is_object() && schema.contains("required") && schema["required"].is_array())
                for (auto const& item : schema["required"])
                    if (item.is_string())
                        required.push_back(item.get<std::string>());
            auto isRequired = [&](std::string const& name) {
                return std::find(required.begin(), required.end(), name) != required.end();
            };
            static Json const empty = Json::object();
            Json const& args = value.is_object() ? value : empty;

            if (properties) {
                for (auto const& [name, propertySchema] : properties->items())
                    validateProperty(args, name, propertySchema, isRequired(name), path, result);
            }
            for (auto const& name : required) {
                if (properties && properties->contains(name))
                    continue;
                if (result.contains(name))
                    continue;
                auto it = args.find(name);
                if (it == args.end() || it->is_null())
                    errors << childPath(path, fromStd(name)) + QStringLiteral(": missing required parameter");
                else
                    result[name] = *it;
            }
            for (auto const& [name, argument] : args.items())
                if (!result.contains(name) && !(properties && properties->contains(name)))
                    result[name] = argument;
            return result;
        }

    private:
        void validateProperty(Json const& args, std::string const& name, Json const& schema, bool required,
            QString const& parentPath, Json& result)
        {
            auto it = args.find(name);
            bool const present = it != args.end();
            if (!schema.is_object()) {
                if (present)
                    result[name] = *it;
                return;
            }
            QString const path = childPath(parentPath, fromStd(name));
            if (present && !it->is_null()) {
                if (auto accepted = validateValue(*it, schema, path))
                    result[name] = std::move(*accepted);
                return;
            }
            if (present && schemaTypes(schema).contains(QStringLiteral("null")))
                result[name] = nullptr;
            else if (schema.contains("default"))
                result[name] = schema["default"];
            else if (required)
                errors << path + QStringLiteral(": missing required parameter");
        }

        std::optional<Json> validateValue(Json const& value, Json const& schema, QString const& path)
        {
            QStringList const types = schemaTypes(schema);
            auto coerced = coerceToDeclaredTypes(value, types, path);
            if (!coerced)
                return std::nullopt;
            Json accepted = std::move(*coerced);
            // A whole floating value reaches an integer property as an integer. A fraction that
            // came in through "number" keeps its value rather than being cut.
            if (accepted.is_number_float() && types.contains(QStringLiteral("integer")))
                if (auto integer = wholeToInteger(accepted.get<double>()))
                    accepted = std::move(*integer);
            if (accepted.is_object())
                accepted = validateObject(accepted, schema, path);
            else if (accepted.is_array())
                accepted = validateArray(accepted, schema, path);

            if (schema.contains("enum") && schema["enum"].is_array() && !schema["enum"].empty()) {
                Json const& members = schema["enum"];
                bool const found = std::any_of(
                    members.begin(), members.end(), [&](Json const& m) { return enumEquals(m, accepted); });
                if (!found) {
                    errors << path + QStringLiteral(": must be one of ") + compactJson(members)
                            + QStringLiteral(", got ") + compactJson(accepted);
                    return std::nullopt;
                }
            }
            return accepted;
        }

        Json validateArray(Json const& value, Json const& schema, QString const& path)
        {
            if (!schema.contains("items") || !schema["items"].is_object())
                return value;
            Json result = Json::array();
            for (std::size_t i = 0; i < value.size(); ++i) {
                auto accepted = validateValue(value[i], schema["items"], path + QStringLiteral("[%1]").arg(i));
                result.push_back(accepted ? std::move(*accepted) : value[i]);
            }
            return result;
        }

        std::optional<Json> coerceToDeclaredTypes(Json const& value, QStringList const& types, QString const& path)
        {
            if (types.isEmpty())
                return value;
            for (auto const& type : types)
                if (matchesType(value, type))
                    return value;
            for (auto const& type : types) {
                auto coerced = coercePrimitive(value, type);
                if (coerced && matchesType(*coerced, type))
                    return coerced;
            }
            QString const label
                = types.size() == 1 ? types.front() : QStringLiteral("one of ") + types.join(QStringLiteral(", "));
            errors << path + QStringLiteral(": expected ") + label + QStringLiteral(", got ") + describe(value);
            return std::nullopt;
        }
    };

} // namespace

QString compactJson(Json const& value) { return fromStd(dumpCompact(value)); }

std::expected<Json, ToolFailure> validateToolArguments(
    Json const& arguments, Json const& schema, QString const& toolName)
{
    Validator validator;
    Json result = validator.validateObject(arguments, schema, QString());
    if (validator.errors.isEmpty())
        return result;
    QStringList lines;
    for (auto const& error : validator.errors)
        lines << QStringLiteral("  - ") + error;
    return std::unexpected(
        ToolFailure::validation(QStringLiteral("Validation failed for tool \"") + toolName + QStringLiteral("\":\n")
            + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nReceived arguments:\n") + compactJson(arguments)));
}

} // namespace tessarin::agent_harness
