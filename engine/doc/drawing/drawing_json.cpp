#include "engine/doc/drawing/drawing_json.h"

namespace vellomar::doc {

json::Result<json::detail::Tag> take_tag_or_head(json::Content& content, std::string_view tag, TagNumbers numbers)
{
    using json::Content;
    bool const accept_numbers = numbers == TagNumbers::Accepted;
    if (content.kind == Content::Kind::Map)
        return json::detail::take_tag(content, tag, accept_numbers);
    // The positional form: the tag is the first element, the variant's fields follow.
    if (content.seq.empty())
        return std::unexpected(json::error(json::text::missing_field(tag)));
    Content head = std::move(content.seq.front());
    content.seq.erase(content.seq.begin());
    if (head.kind == Content::Kind::String)
        return json::detail::Tag { std::move(head.s), std::nullopt };
    if (head.kind == Content::Kind::Unsigned && accept_numbers)
        return json::detail::Tag { {}, head.number.u };
    return std::unexpected(json::error(json::text::invalid_type(head.describe(), "variant identifier")));
}

json::Result<void> read_unit_value(json::Source& in)
{
    auto shape = TRY(in.peek());
    if (shape != json::Shape::Object)
        return json::detail::read_unit(in);
    TRY(in.begin_object());
    auto key = TRY(in.next_key());
    if (key)
        return std::unexpected(in.fail(json::text::invalid_type(json::found::map(), "unit")));
    return in.end_object();
}

}
