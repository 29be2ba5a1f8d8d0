#include "engine/doc/drawing/line_dash_json.h"

#include "engine/doc/drawing/drawing_json.h"

namespace vellomar::json {

namespace {

    // The twelve names, the custom form last, as errors list them.
    constexpr auto dash_names = [] {
        std::array<std::string_view, 12> names {};
        for (size_t i = 0; i < 11; ++i)
            names[i] = doc::EnumNames<doc::DashPreset>::names[i];
        names[11] = "custom";
        return names;
    }();

}

Result<void> Codec<doc::LineDash>::read(Source& in, doc::LineDash& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape != Shape::String && shape != Shape::Object)
        return std::unexpected(in.invalid_type("a string or a map with a single key"));
    auto head = TRY(in.begin_variant());
    auto i = TRY(detail::variant_index(in, dash_names, head.name, head.index));
    if (i < 11) {
        if (head.has_value) {
            TRY(doc::read_unit_value(in));
            TRY(in.end_variant());
        }
        out = doc::LineDash(doc::DashPreset(i));
        return {};
    }
    if (!head.has_value)
        return std::unexpected(in.fail(text::invalid_type(found::unit_variant(), "newtype variant")));
    std::vector<doc::DashStop> stops;
    TRY(Codec<std::vector<doc::DashStop>>::read(in, stops));
    TRY(in.end_variant());
    out = doc::LineDash::custom(std::move(stops));
    return {};
}

}
