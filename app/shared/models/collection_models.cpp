#include "app/shared/models/collection_models.h"

namespace tessarin::models {

std::optional<PdfSelectionPayload> _topicPdfSelectionFromJson(Json const* value)
{
    if (!value || !value->is_object())
        return std::nullopt;
    Json const& anchor = unwrapLegacyAnchor(*value);
    auto const text = anchor.find("selected_text");
    auto const page = anchor.find("start_page");
    if (text == anchor.end() || !text->is_string() || text->get_ref<std::string const&>().empty())
        return std::nullopt;
    if (page == anchor.end() || !page->is_number())
        return std::nullopt;
    auto payload = PdfSelectionPayload::fromJson(anchor);
    if (!payload)
        return std::nullopt;
    return std::move(*payload);
}

std::expected<std::optional<PdfSelectionPayload>, ModelError> readTopicPdfSelection(Json const* value)
{
    return _topicPdfSelectionFromJson(value);
}

Json _topicPdfSelectionToJson(std::optional<PdfSelectionPayload> const& selection) { return writeValue(selection); }

std::expected<TopicNote, ModelError> _topicNoteFromJson(Json const& object)
{
    if (!object.is_object())
        return std::unexpected(wrongKind("an object", object));
    Json copy = object;
    if (auto const delta = copy.find("note_delta"); delta != copy.end() && (delta->is_array() || delta->is_object()))
        *delta = values::dumpJson(*delta).toStdString();
    return readModel<TopicNote>(copy);
}

} // namespace tessarin::models
