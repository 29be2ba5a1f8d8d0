#include "app/packages/agent_harness/json_access.h"

#include "app/packages/agent_harness/json_text.h"
#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

std::optional<QString> optionalText(Json const& object, char const* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw FormatError(
            QStringLiteral("Expected a text for \"%1\" in the provider's answer").arg(QLatin1String(key)));
    return jsonText(it->get_ref<std::string const&>());
}

std::optional<std::int64_t> optionalInteger(Json const& object, char const* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw FormatError(
            QStringLiteral("Expected an integer for \"%1\" in the provider's answer").arg(QLatin1String(key)));
    return it->get<std::int64_t>();
}

std::optional<QString> nonEmptyText(Json const& object, char const* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<std::string const&>().empty())
        return std::nullopt;
    return jsonText(it->get_ref<std::string const&>());
}

Json const* objectField(Json const& object, char const* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_object())
        return nullptr;
    return &*it;
}

} // namespace tessarin::agent_harness
