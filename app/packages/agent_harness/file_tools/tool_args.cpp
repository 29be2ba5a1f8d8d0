#include "app/packages/agent_harness/file_tools/tool_args.h"

#include "app/packages/agent_harness/agent/harness_errors.h"

#include <cmath>
#include <limits>

namespace tessarin::agent_harness {

std::optional<QString> textArgument(Json const& args, char const* key)
{
    auto const it = args.find(key);
    if (it == args.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> integerArgument(Json const& args, char const* key)
{
    auto const it = args.find(key);
    if (it == args.end() || !it->is_number())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    double const value = std::trunc(it->get<double>());
    // Numbers beyond what a line count can be are clamped rather than wrapped.
    if (!std::isfinite(value))
        return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

bool flagArgument(Json const& args, char const* key)
{
    auto const it = args.find(key);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

ToolExecutionResult withNotice(ToolExecutionResult result, std::optional<QString> const& notice)
{
    if (notice)
        result.content.push_back(TextContent { u'\n' + *notice });
    return result;
}

std::optional<ToolFailure> cancellationOf(CancelTokenPtr const& token)
{
    if (token && token->isCancelled())
        return ToolFailure::cancelled(token->reason());
    return std::nullopt;
}

} // namespace tessarin::agent_harness
