#include "engine/doc/drawing/fill_json.h"

namespace vellomar::json {

namespace {

    // The tagged form of a fill, which owns its gradient.
    struct Tagged : std::variant<doc::SolidFill, doc::Gradient> {
        using variant::variant;
    };
    constexpr auto tagged_json = json::tagged_union<Tagged>(
        "Tagged", "type", json::alternative<doc::SolidFill>("solid"), json::alternative<doc::Gradient>("gradient"));

    Result<void> read_tagged_fill(Source& in, doc::Fill& out)
    {
        Tagged tagged;
        TRY(doc::read_tagged(in, tagged_json, doc::TagNumbers::Accepted, tagged, std::make_index_sequence<2> {}));
        if (auto* solid = std::get_if<doc::SolidFill>(&tagged))
            out = doc::Fill(*solid);
        else
            out = doc::Fill::gradient(std::move(std::get<doc::Gradient>(tagged)));
        return {};
    }

}

Result<void> Codec<doc::Fill>::read(Source& in, doc::Fill& out, Hints)
{
    // The value is held once and tried twice: as a colour, then as the tagged form.
    auto content = TRY(in.buffer());
    auto attempt = [&](auto&& read_one) {
        ContentSource inner(content);
        inner.share_read(in);
        return read_one(inner);
    };
    doc::Rgb color;
    if (attempt([&](Source& s) { return Codec<doc::Rgb>::read(s, color); })) {
        out = doc::Fill::solid(color);
        return {};
    }
    doc::Fill fill;
    if (attempt([&](Source& s) { return read_tagged_fill(s, fill); })) {
        out = std::move(fill);
        return {};
    }
    return std::unexpected(in.locate(error(std::string(doc::kAnyFormError))));
}

}
