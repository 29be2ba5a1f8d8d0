#include "engine/base/json/union.h"

namespace vellomar::json::detail {

Result<Tag> take_tag(Content& object, std::string_view tag, bool allow_index)
{
    std::optional<Tag> found_tag;
    auto& entries = object.map;
    for (size_t i = 0; i < entries.size();) {
        auto const& key = entries[i].key;
        if (key.kind != Content::Kind::String || key.s != tag) {
            ++i;
            continue;
        }
        if (found_tag)
            return std::unexpected(error(text::duplicate_field(tag)));
        Content const& value = entries[i].value;
        // Buffered content may also give the variant by its position.
        if (value.kind == Content::Kind::Unsigned && allow_index)
            found_tag = Tag { {}, value.number.u };
        else if (value.kind == Content::Kind::String)
            found_tag = Tag { value.s, std::nullopt };
        else
            return std::unexpected(error(text::invalid_type(value.describe(), "variant identifier")));
        entries.erase(entries.begin() + i);
    }
    if (!found_tag)
        return std::unexpected(error(text::missing_field(tag)));
    return *found_tag;
}

}
