#include "engine/doc/drawing/graphic_item_json.h"

#include "engine/doc/drawing/shared_json.h"
#include "engine/doc/para/paragraph_json.h"

#include <fmt/core.h>

namespace vellomar::doc {

// The variants' field tables, private to this file (see the header).
inline constexpr auto shape_item_json = json::record<ShapeItem>("variant GraphicItem::Shape",
    json::field("rect", &ShapeItem::rect), json::field("kind", &ShapeItem::kind), json::field("fill", &ShapeItem::fill),
    json::field("stroke", &ShapeItem::stroke), json::field("stroke_width", &ShapeItem::stroke_width, json::defaulted));
inline constexpr auto path_item_json = json::record<PathItem>("variant GraphicItem::Path",
    json::field("segs", &PathItem::segs), json::field("fill", &PathItem::fill),
    json::field("stroke", &PathItem::stroke), json::field("stroke_width", &PathItem::stroke_width, json::defaulted));
inline constexpr auto text_item_json = json::record<TextItem>("variant GraphicItem::Text",
    json::field("rect", &TextItem::rect), json::field("text", &TextItem::text), json::field("size", &TextItem::size),
    json::field("color", &TextItem::color), json::field("bold", &TextItem::bold, json::defaulted),
    json::field("align", &TextItem::align, json::defaulted), json::field("font", &TextItem::font, json::defaulted));
inline constexpr auto image_item_json = json::record<ImageItem>(
    "variant GraphicItem::Image", json::field("rect", &ImageItem::rect), json::field("media", &ImageItem::media));
constexpr auto const& json_record(ShapeItem const*) { return shape_item_json; }
constexpr auto const& json_record(PathItem const*) { return path_item_json; }
constexpr auto const& json_record(TextItem const*) { return text_item_json; }
constexpr auto const& json_record(ImageItem const*) { return image_item_json; }

inline constexpr auto graphic_item_json = json::tagged_union<GraphicItem>("GraphicItem", "type",
    json::alternative<ShapeItem>("shape"), json::alternative<PathItem>("path"), json::alternative<TextItem>("text"),
    json::alternative<ImageItem>("image"));

namespace {

    constexpr std::array<std::string_view, 4> seg_names { "move", "line", "cubic", "close" };
    constexpr std::string_view seg_expectation = "a string or a map with a single key";

    // The numbers of a segment: exactly N of them, or an invalid length naming the segment.
    template <size_t N> json::Result<void> read_numbers(json::Source& in, std::string_view variant, float (&out)[N])
    {
        auto const expected = fmt::format("tuple variant PathSeg::{} with {} elements", variant, N);
        auto shape = TRY(in.peek());
        if (shape != json::Shape::Array)
            return std::unexpected(in.invalid_type(expected));
        TRY(in.begin_array());
        for (size_t i = 0; i < N; ++i) {
            auto more = TRY(in.next_element());
            if (!more)
                return std::unexpected(in.fail(json::text::invalid_length(i, expected)));
            TRY(json::Codec<float>::read(in, out[i]));
        }
        auto surplus = TRY(in.next_element());
        if (surplus)
            return std::unexpected(in.fail(json::text::invalid_length(N + 1, expected)));
        return in.end_array(N);
    }

    json::Result<PathSeg> read_seg_value(json::Source& in, size_t index)
    {
        switch (index) {
        case 0: {
            float v[2];
            TRY(read_numbers(in, "Move", v));
            return PathSeg(PathSegMove { v[0], v[1] });
        }
        case 1: {
            float v[2];
            TRY(read_numbers(in, "Line", v));
            return PathSeg(PathSegLine { v[0], v[1] });
        }
        case 2: {
            float v[6];
            TRY(read_numbers(in, "Cubic", v));
            return PathSeg(PathSegCubic { v[0], v[1], v[2], v[3], v[4], v[5] });
        }
        default:
            TRY(read_unit_value(in));
            return PathSeg(PathSegClose {});
        }
    }

    template <class Out> void write_item(Out& w, GraphicItem const& item)
    {
        std::visit(
            [&](auto const& alt) {
                w.begin_object();
                w.key(graphic_item_json.tag);
                w.string(graphic_item_json.names[item.index()]);
                write_fields_finite(w, json_record(&alt), alt);
                w.end_object();
            },
            static_cast<GraphicItem::variant const&>(item));
    }

    json::Error not_one_key(json::Source& in)
    {
        return in.fail(json::text::invalid_value(json::found::map(), "a map with a single key"));
    }

}

}

namespace vellomar::json {

Result<void> Codec<doc::TextAlign>::read(Source& in, doc::TextAlign& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape != Shape::String && shape != Shape::Object)
        return std::unexpected(in.invalid_type(doc::seg_expectation));
    return doc::UnitEnumCodec<doc::TextAlign>::read(in, out);
}

Result<void> Codec<doc::PathSeg>::read(Source& in, doc::PathSeg& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape == Shape::String) {
        auto name = TRY(in.read_string());
        auto index = TRY(detail::variant_index(in, doc::seg_names, name));
        if (index != 3)
            return std::unexpected(in.fail(text::invalid_type(found::unit_variant(), "tuple variant")));
        out = doc::PathSegClose {};
        return {};
    }
    if (shape != Shape::Object)
        return std::unexpected(in.invalid_type(doc::seg_expectation));
    TRY(in.begin_object());
    auto key = TRY(in.next_key());
    if (!key)
        return std::unexpected(doc::not_one_key(in));
    auto index = TRY(detail::variant_index(in, doc::seg_names, key->name, key->index));
    auto seg = TRY(doc::read_seg_value(in, index));
    auto more = TRY(in.next_key());
    if (more)
        return std::unexpected(doc::not_one_key(in));
    TRY(in.end_object());
    out = std::move(seg);
    return {};
}

Result<void> Codec<doc::GraphicItem>::read(Source& in, doc::GraphicItem& out, Hints)
{
    return doc::read_tagged(in, doc::graphic_item_json, doc::TagNumbers::Accepted, out,
        std::make_index_sequence<std::variant_size_v<doc::GraphicItem::variant>> {});
}

void Codec<doc::GraphicItem>::write(Writer& w, doc::GraphicItem const& item) { doc::write_item(w, item); }
void Codec<doc::GraphicItem>::write(Counter& w, doc::GraphicItem const& item) { doc::write_item(w, item); }
void Codec<doc::GraphicItem>::write(TreeWriter& w, doc::GraphicItem const& item) { doc::write_item(w, item); }

}
