#pragma once
// The colour values of the document model: Rgb, an explicit 24-bit colour, and TextColor,
// automatic or explicit. Also the colour arithmetic that turns theme and drawing colour
// descriptions (HSL, tint, shade, luminance and saturation modifiers) into plain colours.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vellomar::doc {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    // "RRGGBB" or "#RRGGBB" in either letter case, white space around allowed.
    static std::optional<Rgb> parse(std::string_view text);
    static Rgb from_hsl(double h, double s, double l);
    // Six upper-case hexadecimal digits, no "#".
    std::string hex() const;
    // Applies one DrawingML colour modifier ("tint", "shade", "lumMod", "lumOff",
    // "satMod"); other names leave the colour unchanged.
    Rgb modified(std::string_view name, double value) const;

    bool operator==(Rgb const&) const = default;
};

Rgb from_hsl(double h, double s, double l);
// Replaces the colour's HSL lightness by f(lightness), clamped to 0..1.
Rgb adjust_lum(Rgb color, std::function<double(double)> const& f);

struct TextColor {
    enum class Kind : uint8_t { Auto, Rgb };
    Kind kind = Kind::Auto;
    Rgb rgb; // meaningful for Kind::Rgb only

    static TextColor automatic() { return {}; }
    static TextColor of(Rgb c) { return { Kind::Rgb, c }; }
    // "auto" or "automatic" in any ASCII case (no trimming), else Rgb::parse.
    static std::optional<TextColor> parse(std::string_view text);

    bool is_auto() const { return kind == Kind::Auto; }
    friend bool operator==(TextColor const& a, TextColor const& b)
    {
        return a.kind == b.kind && (a.kind == Kind::Auto || a.rgb == b.rgb);
    }
};

}
