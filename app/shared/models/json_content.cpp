#include "app/shared/models/json_content.h"

#include <QHashFunctions>

#include <cmath>
#include <cstdint>

namespace tessarin::models {

namespace {

    // Numbers compare by value; an integral real equals the integer of the same value.
    bool numberEqual(Json const& a, Json const& b)
    {
        if (a.is_number_float() || b.is_number_float())
            return a.get<double>() == b.get<double>();
        if (a.is_number_unsigned() && b.is_number_unsigned())
            return a.get<std::uint64_t>() == b.get<std::uint64_t>();
        if (a.is_number_unsigned() || b.is_number_unsigned()) {
            Json const& u = a.is_number_unsigned() ? a : b;
            Json const& s = a.is_number_unsigned() ? b : a;
            std::int64_t const signedValue = s.get<std::int64_t>();
            return signedValue >= 0 && static_cast<std::uint64_t>(signedValue) == u.get<std::uint64_t>();
        }
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    }

    std::size_t numberHash(Json const& value, std::size_t seed)
    {
        if (value.is_number_float()) {
            double const d = value.get<double>();
            if (std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18)
                return ::qHash(static_cast<qint64>(d), seed);
            return ::qHash(d, seed);
        }
        if (value.is_number_unsigned()) {
            auto const u = value.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT64_MAX))
                return ::qHash(static_cast<qint64>(u), seed);
            return ::qHash(static_cast<quint64>(u), seed ^ 0x5bd1e995u);
        }
        return ::qHash(static_cast<qint64>(value.get<std::int64_t>()), seed);
    }

} // namespace

bool jsonContentEqual(Json const& a, Json const& b)
{
    if (a.is_number() && b.is_number())
        return numberEqual(a, b);
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonContentEqual(a[i], b[i]))
                return false;
        return true;
    }
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        for (auto const& [key, value] : a.items()) {
            auto const found = b.find(key);
            if (found == b.end() || !jsonContentEqual(value, *found))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

std::size_t jsonContentHash(Json const& value, std::size_t seed)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return ::qHash(0x6e756c6cu, seed);
    case Json::value_t::boolean:
        return ::qHash(value.get<bool>() ? 2u : 1u, seed);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return numberHash(value, seed);
    case Json::value_t::string:
        return ::qHash(QByteArrayView(value.get_ref<std::string const&>()), seed);
    case Json::value_t::binary:
        return ::qHash(value.get_binary().size(), seed);
    case Json::value_t::array: {
        std::size_t h = ::qHash(value.size(), seed ^ 0xa77a7u);
        for (auto const& element : value)
            h = jsonContentHash(element, h);
        return h;
    }
    case Json::value_t::object: {
        // Key order does not count, so the members are combined with a commutative sum.
        std::size_t sum = 0;
        for (auto const& [key, member] : value.items())
            sum += jsonContentHash(member, ::qHash(QByteArrayView(key), 0x0b1ecu));
        return ::qHashMulti(seed, value.size(), sum);
    }
    }
    return seed;
}

QString jsonText(Json const& value) { return QString::fromUtf8(values::dumpJson(value)); }

QString jsonKindName(Json const& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return QStringLiteral("a flag");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("an integer");
    case Json::value_t::number_float:
        return QStringLiteral("a real number");
    case Json::value_t::string:
        return QStringLiteral("text");
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("an unknown value");
    }
}

} // namespace tessarin::models
