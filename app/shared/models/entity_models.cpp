#include "app/shared/models/entity_models.h"

namespace tessarin::models {

QString rightText(Json const& element)
{
    if (element.is_string())
        return QString::fromStdString(element.get_ref<std::string const&>());
    return jsonText(element);
}

std::expected<Entity, ModelError> Entity::fromRecord(Json const& record, QString const& id)
{
    if (!record.is_object())
        return std::unexpected(wrongKind("an object", record));
    // The record is brought to the model's JSON shape on a copy and then read by the table,
    // so the kinds are checked exactly as the writer's form is.
    Json shaped = record;
    shaped["id"] = values::jsonString(id);
    if (auto const name = shaped.find("name"); name == shaped.end() || name->is_null())
        shaped["name"] = "";
    // An "about" of the wrong kind is left for its own key to refuse, so the error names it.
    if (auto const about = shaped.find("about"); about != shaped.end() && about->is_string())
        shaped["description"] = Json(*about);
    if (auto const rights = shaped.find("rights"); rights != shaped.end() && !rights->is_null()) {
        if (!rights->is_array())
            return std::unexpected(wrongKind("a list", *rights).under(QStringLiteral("rights")));
        Json texts = Json::array();
        for (auto const& element : *rights)
            texts.push_back(rightText(element).toStdString());
        *rights = std::move(texts);
    }
    shaped.erase("type");
    shaped.erase("is_following");
    return readModel<Entity>(shaped);
}

} // namespace tessarin::models
