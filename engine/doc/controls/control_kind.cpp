#include "engine/doc/controls/control_kind.h"

#include "engine/base/try.h"

#include <fmt/format.h>

namespace vellomar::doc {

std::string_view default_placeholder(ControlKind const& kind)
{
    using K = ControlKind;
    if (kind.is<K::RichText>() || kind.is<K::Text>() || kind.is<K::Gallery>())
        return "Type here.";
    if (kind.is<K::ComboBox>() || kind.is<K::DropDown>())
        return "Pick an option.";
    if (kind.is<K::Date>())
        return "Pick a date.";
    return {};
}

}

namespace vellomar::json {

namespace {

    constexpr std::string_view kUnion = "ControlKind";

    // Reads the alternative at `index` from buffered members (or positional fields) from
    // which the tag was taken, with the rules of that alternative's field table.
    template <size_t... I>
    Result<void> read_alternative(
        Source& in, size_t index, Content const& rest, doc::ControlKind& out, std::index_sequence<I...>)
    {
        ContentSource inner(rest);
        inner.share_read(in);
        Result<void> r;
        (
            [&] {
                if (index != I)
                    return;
                using T = std::variant_alternative_t<I, doc::ControlKind::Value>;
                T value {};
                if constexpr (std::is_empty_v<T>) {
                    // Every member besides the tag is ignored; the array form is the tag alone.
                    if (rest.kind == Content::Kind::Seq && !rest.seq.empty())
                        r = std::unexpected(error(text::invalid_length(1 + rest.seq.size(), "the tag alone")));
                } else {
                    r = detail::read_record(inner, json_record(&value), value);
                }
                if (r)
                    out.value = std::move(value);
            }(),
            ...);
        if (!r)
            return std::unexpected(in.locate(r.error()));
        return {};
    }

    // The tag as text or as the alternative's number, from any input: the number form is
    // part of the kind's own JSON form, not only of content built by code.
    Result<size_t> tag_index(Source& in, Content const& tag)
    {
        std::optional<uint64_t> index;
        if (tag.kind == Content::Kind::Unsigned)
            index = tag.number.u;
        else if (tag.kind != Content::Kind::String)
            return std::unexpected(in.locate(error(text::invalid_type(tag.describe(), "variant identifier"))));
        auto i = detail::variant_index(in, doc::ControlKind::kTypes, tag.s, index);
        if (!i)
            return std::unexpected(in.locate(i.error()));
        return *i;
    }

}

Result<void> Codec<doc::ControlKind>::read(Source& in, doc::ControlKind& out, Hints)
{
    constexpr auto alternatives = std::make_index_sequence<std::variant_size_v<doc::ControlKind::Value>> {};
    auto shape = TRY(in.peek());
    if (shape == Shape::Object) {
        auto members = TRY(in.buffer());
        auto tag = detail::take_tag(members, "type", true);
        if (!tag)
            return std::unexpected(in.locate(tag.error()));
        Content const tag_value = tag->index ? Content::of_number(Number::of_unsigned(*tag->index))
                                             : Content::of_string(std::move(tag->name));
        auto index = TRY(tag_index(in, tag_value));
        return read_alternative(in, index, members, out, alternatives);
    }
    if (shape == Shape::Array) {
        auto fields = TRY(in.buffer());
        if (fields.seq.empty())
            return std::unexpected(
                in.locate(error(text::invalid_length(0, fmt::format("tag and fields of enum {}", kUnion)))));
        Content const tag = std::move(fields.seq.front());
        fields.seq.erase(fields.seq.begin());
        auto index = TRY(tag_index(in, tag));
        return read_alternative(in, index, fields, out, alternatives);
    }
    return std::unexpected(in.invalid_type(detail::union_expectation(kUnion)));
}

}
