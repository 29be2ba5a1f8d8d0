#include "engine/doc/props/color.h"

#include "engine/base/hex.h"
#include "engine/doc/white_space.h"

#include <cmath>

namespace vellomar::doc {

namespace {

    // Clamps to lo..hi; a NaN becomes `fallback` instead of slipping through the comparisons.
    double clamp_or(double v, double lo, double hi, double fallback)
    {
        if (std::isnan(v))
            return fallback;
        return v < lo ? lo : (v > hi ? hi : v);
    }

    // round() rounds halves away from zero, which is the rounding colour conversion uses.
    uint8_t channel(double c) { return static_cast<uint8_t>(clamp_or(std::round(c * 255.0), 0, 255, 0)); }

    struct Hsl {
        double h, s, l;
    };

    Hsl to_hsl(Rgb c)
    {
        double const r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
        double const mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
        double const l = 0.5 * (mx + mn);
        if (mx == mn)
            return { 0, 0, l };
        double const d = mx - mn;
        double const s = l > 0.5 ? d / ((2 - mx) - mn) : d / (mx + mn);
        double h;
        if (mx == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        return { h / 6, s, l };
    }

}

std::optional<Rgb> Rgb::parse(std::string_view text)
{
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6)
        return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = base::hex_digit_value(text[i])) < 0)
            return std::nullopt;
    return Rgb { uint8_t(v[0] * 16 + v[1]), uint8_t(v[2] * 16 + v[3]), uint8_t(v[4] * 16 + v[5]) };
}

std::string Rgb::hex() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out(6, '0');
    uint8_t const ch[3] = { r, g, b };
    for (int i = 0; i < 3; ++i) {
        out[2 * i] = digits[ch[i] >> 4];
        out[2 * i + 1] = digits[ch[i] & 15];
    }
    return out;
}

Rgb from_hsl(double h, double s, double l)
{
    if (s == 0) {
        uint8_t const v = channel(l);
        return { v, v, v };
    }
    double const q = l < 0.5 ? l * (1 + s) : (l + s) - l * s;
    double const p = (l + l) - q;
    constexpr double third = 1.0 / 3.0, sixth = 1.0 / 6.0, two_thirds = 2.0 / 3.0;
    auto component = [&](double t) {
        t = std::fmod(t, 1.0);
        if (t < 0)
            t += 1;
        if (t < sixth)
            return p + ((q - p) * 6) * t;
        if (t < 0.5)
            return q;
        if (t < two_thirds)
            return p + ((two_thirds - t) * (q - p)) * 6;
        return p;
    };
    return { channel(component(h + third)), channel(component(h)), channel(component(h - third)) };
}

Rgb Rgb::from_hsl(double h, double s, double l) { return doc::from_hsl(h, s, l); }

Rgb adjust_lum(Rgb color, std::function<double(double)> const& f)
{
    Hsl const hsl = to_hsl(color);
    return from_hsl(hsl.h, hsl.s, clamp_or(f(hsl.l), 0, 1, hsl.l));
}

Rgb Rgb::modified(std::string_view name, double v) const
{
    auto blend = [&](double towards) {
        auto one = [&](uint8_t c) {
            return static_cast<uint8_t>(clamp_or(std::round(c * v + (1 - v) * towards), 0, 255, c));
        };
        return Rgb { one(r), one(g), one(b) };
    };
    // A NaN modifier value leaves the lightness or saturation it would change as it was.
    if (name == "tint")
        return blend(255);
    if (name == "shade")
        return blend(0);
    if (name == "lumMod")
        return adjust_lum(*this, [v](double l) { return l * v; });
    if (name == "lumOff")
        return adjust_lum(*this, [v](double l) { return l + v; });
    if (name == "satMod") {
        Hsl const hsl = to_hsl(*this);
        return from_hsl(hsl.h, clamp_or(hsl.s * v, 0, 1, hsl.s), hsl.l);
    }
    return *this;
}

std::optional<TextColor> TextColor::parse(std::string_view text)
{
    auto equals_ascii_ci = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != b[i])
                return false;
        }
        return true;
    };
    if (equals_ascii_ci(text, "auto") || equals_ascii_ci(text, "automatic"))
        return TextColor::automatic();
    if (auto rgb = Rgb::parse(text))
        return TextColor::of(*rgb);
    return std::nullopt;
}

}
