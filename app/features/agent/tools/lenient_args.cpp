#include "app/features/agent/tools/lenient_args.h"

#include <cmath>
#include <limits>

namespace tessarin::agent_tools {

namespace {

    values::Json const* field(values::Json const& args, char const* key)
    {
        if (!args.is_object())
            return nullptr;
        auto it = args.find(key);
        if (it == args.end() || it->is_null())
            return nullptr;
        return &*it;
    }

} // namespace

std::optional<QString> asString(values::Json const& args, char const* key)
{
    values::Json const* value = field(args, key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromUtf8(values::dumpJson(*value));
}

std::optional<qint64> asInt(values::Json const& args, char const* key)
{
    values::Json const* value = field(args, key);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_unsigned())
        return qint64(std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<qint64>::max()));
    if (value->is_number_float()) {
        double const number = value->get<double>();
        // Out-of-range and non-finite numbers cannot be truncated to an integer.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
            return std::nullopt;
        return qint64(std::trunc(number));
    }
    if (value->is_string()) {
        bool ok = false;
        qint64 const parsed = QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

} // namespace tessarin::agent_tools
