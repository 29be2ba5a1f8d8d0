#include "engine/doc/props/color_json.h"

#include "engine/base/try.h"

namespace vellomar::doc {

std::vector<Rgb> colors_from_param(json::Tree const& list, size_t limit)
{
    std::vector<Rgb> out;
    if (!list.is_array())
        return out;
    for (auto const& item : list) {
        if (out.size() >= limit)
            break;
        if (!item.is_string())
            continue;
        if (auto c = Rgb::parse(item.get_ref<std::string const&>()))
            out.push_back(*c);
    }
    return out;
}

}

namespace vellomar::json {

namespace {

    constexpr std::string_view kRgbExpected = "`[r, g, b]`, `RRGGBB` or `#RRGGBB`";
    constexpr std::string_view kTextColorExpected = "`auto`, `RRGGBB` or `#RRGGBB`";

    Error with_text(Source& in, std::string text) { return in.fail(std::move(text)); }

}

Result<void> Codec<doc::Rgb>::read(Source& in, doc::Rgb& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape == Shape::String) {
        auto s = TRY(in.read_string());
        auto parsed = doc::Rgb::parse(s);
        if (!parsed)
            return std::unexpected(with_text(in, text::invalid_value(found::string(s), kRgbExpected)));
        out = *parsed;
        return {};
    }
    if (shape != Shape::Array)
        return std::unexpected(in.invalid_type(kRgbExpected));
    TRY(in.begin_array());
    uint8_t channels[3] {};
    for (size_t i = 0; i < 3; ++i) {
        auto more = TRY(in.next_element());
        if (!more)
            return std::unexpected(with_text(in, text::invalid_length(i, kRgbExpected)));
        TRY(Codec<uint8_t>::read(in, channels[i]));
    }
    // A fourth element is refused as soon as it is seen, however many follow it.
    auto more = TRY(in.next_element());
    if (more)
        return std::unexpected(with_text(in, text::invalid_length(4, kRgbExpected)));
    TRY(in.end_array(3));
    out = { channels[0], channels[1], channels[2] };
    return {};
}

Result<void> Codec<doc::TextColor>::read(Source& in, doc::TextColor& out, Hints)
{
    // The value is taken whole first: a text is parsed leniently, anything else must be
    // the written form, a one-key object "Auto" or "Rgb".
    auto content = TRY(in.buffer());
    auto fail = [&](std::string text) { return std::unexpected(in.locate(error(std::move(text)))); };
    if (content.kind == Content::Kind::String) {
        auto parsed = doc::TextColor::parse(content.s);
        if (!parsed)
            return fail(text::invalid_value(found::string(content.s), kTextColorExpected));
        out = *parsed;
        return {};
    }
    if (content.kind != Content::Kind::Map)
        return fail(text::invalid_type(content.describe(), "string or map"));
    if (content.map.size() != 1)
        return fail(text::invalid_value(found::map(), "map with a single key"));
    auto const& entry = content.map.front();
    static constexpr std::string_view names[] = { "Auto", "Rgb" };
    std::string_view const key = entry.key.kind == Content::Kind::String ? std::string_view(entry.key.s) : "";
    if (key == "Auto") {
        if (entry.value.kind != Content::Kind::Null)
            return fail(text::invalid_type(entry.value.describe(), "unit"));
        out = doc::TextColor::automatic();
        return {};
    }
    if (key == "Rgb") {
        auto rgb = from_content<doc::Rgb>(entry.value);
        if (!rgb)
            return fail(rgb.error().text);
        out = doc::TextColor::of(*rgb);
        return {};
    }
    return fail(
        text::unknown_variant(entry.key.kind == Content::Kind::String ? entry.key.s : entry.key.describe(), names));
}

}
