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

#include "families.h"

#include "engine/doc/drawing/art_style.h"
#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_effects_json.h"
#include "engine/doc/drawing/text_fill_json.h"
#include "engine/doc/drawing/text_warp_json.h"

#include <charconv>
#include <cstdio>

namespace vellomar::probe {

namespace {

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

    template <class T> std::optional<T> read_value(std::string const& name, InputReader const& read_input)
    {
        std::string problem;
        auto text = read_input(name, problem);
        if (!text) {
            fail(problem);
            return std::nullopt;
        }
        auto value = json::from_text<T>(*text);
        if (!value) {
            fail(name + ": " + value.error().message());
            return std::nullopt;
        }
        return std::move(*value);
    }

    template <class T> int print(T const& value)
    {
        std::puts(json::to_compact(value).c_str());
        return 0;
    }

    template <class T> bool parse_number(std::string const& text, T& out)
    {
        auto const res = std::from_chars(text.data(), text.data() + text.size(), out);
        return res.ec == std::errc() && res.ptr == text.data() + text.size();
    }

    using Args = std::vector<std::string>;

    // One command of a family: its name, what follows it (for the usage text), how many
    // arguments that is, and what it does.
    struct Command {
        char const* name;
        char const* operands;
        size_t arity;
        int (*run)(Args const& args, InputReader const& read_input);
    };

    int dispatch(
        char const* family, std::initializer_list<Command> commands, Args const& args, InputReader const& read_input)
    {
        if (!args.empty())
            for (auto const& command : commands)
                if (args[0] == command.name && args.size() == command.arity + 1)
                    return command.run(args, read_input);
        char const* lead = "usage:";
        for (auto const& command : commands) {
            std::fprintf(stderr, "%s vellomar-probe %s %s %s\n", lead, family, command.name, command.operands);
            lead = "      ";
        }
        return 2;
    }

}

int fill_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    return dispatch("fill",
        {
            { "sanitize", "FILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::Fill>(args[1], read_input);
                    return fill ? print(fill->sanitized()) : 1;
                } },
            { "main-color", "FILL.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fill = read_value<doc::Fill>(args[1], read_input);
                    return fill ? print(fill->main_color()) : 1;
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
                    return fill ? print(fill->sanitized()) : 1;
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
                    return fx ? print(fx->sanitized()) : 1;
                } },
            { "extent", "EFFECTS.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto fx = read_value<doc::ShapeEffects>(args[1], read_input);
                    return fx ? print(fx->extent()) : 1;
                } },
            { "offset", "SHADOW.json", 1,
                [](Args const& args, InputReader const& read_input) {
                    auto shadow = read_value<doc::Shadow>(args[1], read_input);
                    if (!shadow)
                        return 1;
                    auto const [dx, dy] = shadow->offset();
                    return print(std::array<float, 2> { dx, dy });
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
                    return print(*lower);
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
                    return warp ? print(warp->sanitized()) : 1;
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
                    return print(*warp);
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
    return print(*fx);
}

}
