#include "engine/doc/styles/table_style_json.h"

namespace vellomar::json {

Result<void> Codec<std::array<float, 4>>::read(Source& in, std::array<float, 4>& out, Hints)
{
    constexpr std::string_view expected = "an array of length 4";
    auto shape = in.peek();
    if (!shape)
        return std::unexpected(shape.error());
    if (*shape != Shape::Array)
        return std::unexpected(in.invalid_type(expected));
    TRY(in.begin_array());
    std::array<float, 4> values {};
    for (size_t i = 0; i < 4; ++i) {
        auto more = in.next_element();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return std::unexpected(in.fail(text::invalid_length(i, expected)));
        TRY(Codec<float>::read(in, values[i]));
    }
    TRY(in.end_array(4));
    out = values;
    return {};
}

Result<void> Codec<std::map<doc::TablePart, doc::PartFormat>>::read(
    Source& in, std::map<doc::TablePart, doc::PartFormat>& out, Hints)
{
    auto shape = in.peek();
    if (!shape)
        return std::unexpected(shape.error());
    if (*shape != Shape::Object)
        return std::unexpected(in.invalid_type("a map"));
    TRY(in.begin_object());
    std::map<doc::TablePart, doc::PartFormat> items;
    auto const& names = doc::EnumNames<doc::TablePart>::names;
    for (;;) {
        auto key = in.next_key();
        if (!key)
            return std::unexpected(key.error());
        if (!*key)
            break;
        auto index = detail::variant_index(in, names, (*key)->name, (*key)->index);
        if (!index)
            return std::unexpected(index.error());
        // A node of the map: the entry and four words of the tree's links.
        TRY(in.charge(sizeof(std::pair<doc::TablePart const, doc::PartFormat>) + 4 * sizeof(void*)));
        doc::PartFormat format;
        TRY(Codec<doc::PartFormat>::read(in, format));
        items[doc::TablePart(*index)] = std::move(format);
    }
    TRY(in.end_object());
    out = std::move(items);
    return {};
}

}
