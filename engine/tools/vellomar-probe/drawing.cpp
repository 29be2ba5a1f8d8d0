// Fills, effects, text warps and WordArt styles from the command line:
//
//   vellomar-probe fill sanitize FILL.json            the cleaned fill, or null when none is left
//   vellomar-probe fill main-color FILL.json          the one colour that stands for the fill
//   vellomar-probe textfill sanitize TEXTFILL.json    the cleaned text fill, or null
//   vellomar-probe effects sanitize EFFECTS.json      the cleaned shape effects
//   vellomar-probe effects extent EFFECTS.json        [left, top, right, bottom] beyond the box
//   vellomar-probe effects offset SHADOW.json         the shadow's move, [dx, dy]
//   vellomar-probe effects bands FROM TO STRENGTH     one band a line: offset and alpha
//   vellomar-probe effects overlay LOWER.json UPPER.json   text effects laid over each other
//   vellomar-probe warp sanitize WARP.json            the cleaned warp, or null
//   vellomar-probe warp set-adj WARP.json NAME VALUE  the warp with the adjust value set
//   vellomar-probe art-style NAME [--palette HEX,...] the text effects of a WordArt style
//
// Results are printed as compact JSON. A file name "-" reads standard input.

#include "commands.h"

#include "engine/doc/drawing/art_style.h"
#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_effects_json.h"
#include "engine/doc/drawing/text_fill_json.h"
#include "engine/doc/drawing/text_warp_json.h"

#include <cstdio>

namespace vellomar::probe {

int fill_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("fill",
        {
            { "sanitize", "FILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::Fill>(args[1], read_input);
                    return fill ? print_json(fill->sanitized()) : 1;
                } },
            { "main-color", "FILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::Fill>(args[1], read_input);
                    return fill ? print_json(fill->main_color()) : 1;
                } },
        },
        args, read_input);
}

int textfill_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("textfill",
        {
            { "sanitize", "TEXTFILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::TextFill>(args[1], read_input);
                    return fill ? print_json(fill->sanitized()) : 1;
                } },
        },
        args, read_input);
}

int effects_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("effects",
        {
            { "sanitize", "EFFECTS.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fx = read_value<doc::ShapeEffects>(args[1], read_input);
                    return fx ? print_json(fx->sanitized()) : 1;
                } },
            { "extent", "EFFECTS.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fx = read_value<doc::ShapeEffects>(args[1], read_input);
                    return fx ? print_json(fx->extent()) : 1;
                } },
            { "offset", "SHADOW.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto shadow = read_value<doc::Shadow>(args[1], read_input);
                    if (!shadow)
                        return 1;
                    auto const [dx, dy] = shadow->offset();
                    return print_json(std::array<float, 2> { dx, dy });
                } },
            { "bands", "FROM TO STRENGTH", 3,
                [](Args const& args, InputReader const&) {
                    float v[3] {};
                    for (size_t i = 0; i < 3; ++i)
                        if (!parse_number(args[i + 1], v[i]))
                            return fail("not a number: " + args[i + 1]);
                    for (auto const& band : doc::bands(v[0], v[1], v[2]))
                        std::printf(
                            "%s %s\n", json::to_compact(band.offset).c_str(), json::to_compact(band.alpha).c_str());
                    return 0;
                } },
            { "overlay", "LOWER.json UPPER.json", 2,
                [](Args const& args, InputReader const& read_input) {
                    auto lower = read_value<doc::TextEffects>(args[1], read_input);
                    if (!lower)
                        return 1;
                    auto upper = read_value<doc::TextEffects>(args[2], read_input);
                    if (!upper)
                        return 1;
                    lower->overlay(*upper);
                    return print_json(*lower);
                } },
        },
        args, read_input);
}

int warp_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("warp",
        {
            { "sanitize", "WARP.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto warp = read_value<doc::TextWarp>(args[1], read_input);
                    return warp ? print_json(warp->sanitized()) : 1;
                } },
            { "set-adj", "WARP.json NAME VALUE", 3,
                [](Args const& args, InputReader const& read_input) {
                    int64_t value = 0;
                    if (!parse_number(args[3], value))
                        return fail("not a whole number: " + args[3]);
                    auto warp = read_value<doc::TextWarp>(args[1], read_input);
                    if (!warp)
                        return 1;
                    warp->set_adj(args[2], value);
                    return print_json(*warp);
                } },
        },
        args, read_input);
}

int art_style_main(std::vector<std::string> const& args)
{
    if (args.size() != 1 && !(args.size() == 3 && args[1] == "--palette")) {
        std::fputs("usage: vellomar-probe art-style NAME [--palette HEX,...]\n", stderr);
        return 2;
    }
    std::vector<doc::Rgb> palette;
    if (args.size() == 3) {
        std::string_view rest = args[2];
        while (!rest.empty()) {
            auto const comma = rest.find(',');
            auto const item = rest.substr(0, comma);
            auto color = doc::Rgb::parse(item);
            if (!color)
                return fail("not a colour: " + std::string(item));
            palette.push_back(*color);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    auto fx = doc::art_style(args[0], palette);
    if (!fx)
        return fail("no art style is named " + args[0]);
    return print_json(*fx);
}

}
