#include "app/shared/models/note_models.h"

namespace tessarin::models {

namespace {

    bool isNonEmptyText(Json const& object, char const* key)
    {
        auto const found = object.find(key);
        return found != object.end() && found->is_string() && !found->get_ref<std::string const&>().empty();
    }

    bool isNumber(Json const& object, char const* key)
    {
        auto const found = object.find(key);
        return found != object.end() && found->is_number();
    }

} // namespace

std::expected<PdfSelectionPayload, ModelError> PdfSelectionPayload::fromJson(Json const& object)
{
    return readModel<PdfSelectionPayload>(object);
}

Json const& unwrapLegacyAnchor(Json const& object)
{
    for (char const* key : { "pdf_selection", "pdf_text_ranges" }) {
        auto const found = object.find(key);
        if (found != object.end() && found->is_object())
            return *found;
    }
    return object;
}

std::expected<std::optional<PdfSelectionPayload>, ModelError> _pdfSelectionFromJson(Json const* value)
{
    if (!value || !value->is_object())
        return std::optional<PdfSelectionPayload> {};
    Json const& anchor = unwrapLegacyAnchor(*value);
    for (char const* key : { "start_page", "start_char_index", "end_page", "end_char_index" })
        if (!isNumber(anchor, key))
            return std::optional<PdfSelectionPayload> {};
    if (!isNonEmptyText(anchor, "selected_text"))
        return std::optional<PdfSelectionPayload> {};
    auto payload = PdfSelectionPayload::fromJson(anchor);
    if (!payload)
        return std::unexpected(payload.error());
    return std::optional<PdfSelectionPayload>(std::move(*payload));
}

Json normalizeLegacyNote(Json object)
{
    if (!object.is_object())
        return object;
    auto const selection = object.find("pdf_selection");
    auto const ranges = object.find("pdf_text_ranges");
    if ((selection == object.end() || selection->is_null()) && ranges != object.end() && !ranges->is_null())
        object["pdf_selection"] = Json(*ranges);
    if (auto const id = object.find("regulation_id");
        id != object.end() && (id->is_number_integer() || id->is_number_unsigned()))
        *id = id->dump();
    if (auto const delta = object.find("note_delta");
        delta != object.end() && (delta->is_array() || delta->is_object()))
        *delta = values::dumpJson(*delta).toStdString();
    return object;
}

std::expected<RegulationNote, ModelError> _regulationNoteFromJson(Json const& object)
{
    return readModel<RegulationNote>(normalizeLegacyNote(object));
}

std::expected<RegulationNote, ModelError> RegulationNote::fromJson(Json const& object)
{
    return _regulationNoteFromJson(object);
}

} // namespace tessarin::models
