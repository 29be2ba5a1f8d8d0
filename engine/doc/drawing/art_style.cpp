#include "engine/doc/drawing/art_style.h"

#include "engine/doc/section/doc_settings.h"

#include <vector>

namespace vellomar::doc {

namespace {

    // Places of the theme colours in the palette.
    enum ThemeIndex : size_t { Light1 = 1, Dark2 = 2, Accent1 = 4, Accent2 = 5, Accent4 = 7, Accent5 = 8 };

    TextFill solid(Rgb color) { return TextFill::Solid { color, 0 }; }

    TextFill gradient(Rgb from, Rgb to) { return TextFill::Gradient { { { 0, from, 0 }, { 100, to, 0 } }, 90 }; }

    TextOutline outline(Rgb color, float width) { return TextOutline { color, width, 0 }; }

}

std::optional<TextEffects> art_style(std::string_view name, std::span<Rgb const> palette)
{
    static std::vector<Rgb> const defaults = default_theme_colors();
    auto color = [&](ThemeIndex i) { return i < palette.size() ? palette[i] : defaults[i]; };
    TextEffects fx;
    if (name == "solid") {
        fx.fill = solid(color(Accent1));
    } else if (name == "outlined") {
        fx.fill = solid(color(Light1));
        fx.outline = outline(color(Accent1), 1);
    } else if (name == "hollow") {
        fx.fill = TextFill::None {};
        fx.outline = outline(color(Dark2), 1);
    } else if (name == "gradient") {
        fx.fill = gradient(color(Accent1), color(Accent4));
    } else if (name == "shadowed") {
        fx.fill = solid(color(Dark2));
        fx.shadow = Shadow { Rgb {}, 55, 3, 3, 45, false };
    } else if (name == "glowing") {
        fx.fill = solid(color(Light1));
        fx.outline = outline(color(Accent1), 0.5f);
        fx.glow = Glow { color(Accent1), 6, 55 };
    } else if (name == "reflected") {
        fx.fill = solid(color(Accent1));
        fx.reflection = Reflection { 50, 50, 0, 0.5f };
    } else if (name == "sunset") {
        fx.fill = gradient(color(Accent2), color(Accent5));
        fx.outline = outline(color(Dark2), 0.5f);
    } else {
        return std::nullopt;
    }
    return fx;
}

}
