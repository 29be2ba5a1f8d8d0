#include "app/shared/models/regulation_models.h"

#include <chrono>

namespace tessarin::models {

std::expected<Regulations, ModelError> Regulations::fromJson(Json const& object)
{
    return readModel<Regulations>(object);
}

std::expected<RegulationsStatuses, ModelError> RegulationsStatuses::fromJson(Json const& object)
{
    return readModel<RegulationsStatuses>(object);
}

std::expected<RegulationFile, ModelError> RegulationFile::fromJson(Json const& object)
{
    return readModel<RegulationFile>(object);
}

std::expected<Regulation, ModelError> Regulation::fromRecord(Json const& record)
{
    return readModel<Regulation>(record);
}

std::optional<DateTime> Regulation::_parseDate(Json const* value)
{
    if (!value || !value->is_string() || value->get_ref<std::string const&>().empty())
        return std::nullopt;
    return readDateTimeLenient(QString::fromStdString(value->get_ref<std::string const&>()));
}

std::expected<std::optional<DateTime>, ModelError> readLooseDate(Json const* value)
{
    return Regulation::_parseDate(value);
}

std::expected<std::optional<Json>, ModelError> readJsonList(Json const* value)
{
    if (!value || value->is_null())
        return std::optional<Json> {};
    if (!value->is_array())
        return std::unexpected(wrongKind("a list", *value));
    return std::optional<Json>(*value);
}

bool isRecentlyUpdated(Regulations const& item)
{
    if (!item.insertedAt)
        return false;
    auto const& changed = item.updated ? item.updated : item.updatedAt;
    if (!changed)
        return false;
    auto const hours = std::chrono::duration_cast<std::chrono::hours>(changed->difference(*item.insertedAt)).count();
    return hours > 1 || hours < -1;
}

} // namespace tessarin::models
