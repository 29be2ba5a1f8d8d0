#include "engine/doc/resolve/resolved.h"

#include "engine/doc/resolve/clamp.h"

namespace vellomar::doc {

namespace {

    // Highlight colours in the order of the Highlight enumeration after None.
    constexpr std::array<uint32_t, 16> highlight_palette {
        0xFFFF00, // yellow
        0x00FF00, // brightGreen
        0x00FFFF, // turquoise
        0xFF00FF, // pink
        0x0000FF, // blue
        0xFF0000, // red
        0x000080, // darkBlue
        0x008080, // teal
        0x008000, // green
        0x800080, // violet
        0x800000, // darkRed
        0x808000, // darkYellow
        0x808080, // gray50
        0xC0C0C0, // gray25
        0x000000, // black
        0xFFFFFF, // white
    };

    // Blocks whose text is shaped with the complex-script font: Hebrew to Arabic Extended,
    // the Indic scripts to Lao, the Hebrew and Arabic presentation forms, and two
    // supplementary ranges of right-to-left scripts.
    struct Range {
        char32_t first;
        char32_t last;
    };
    constexpr std::array<Range, 6> complex_blocks { {
        { 0x0590, 0x08FF },
        { 0x0900, 0x0EFF },
        { 0xFB1D, 0xFDFF },
        { 0xFE70, 0xFEFF },
        { 0x10800, 0x10FFF },
        { 0x1E800, 0x1EFFF },
    } };

}

std::optional<Rgb> highlight_rgb(Highlight h)
{
    if (h == Highlight::None)
        return std::nullopt;
    size_t const i = size_t(h) - 1;
    if (i >= highlight_palette.size())
        return std::nullopt;
    uint32_t const v = highlight_palette[i];
    return Rgb { uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v) };
}

bool ResolvedChar::uses_complex(char32_t c) const
{
    if (rtl || cs)
        return true;
    for (Range const& r : complex_blocks)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

ResolvedChar ResolvedChar::complex() const
{
    ResolvedChar out = *this;
    out.font = fontCs;
    out.size = sizeCs;
    out.bold = boldCs;
    out.italic = italicCs;
    return out;
}

void ResolvedPara::set_char_unit(float unit)
{
    float const u = std::isfinite(unit) ? std::clamp(unit, kMinFontSize, kMaxFontSize) : kDefaultCharUnit;
    float* points[] = { &indentLeft, &indentRight, &indentFirst };
    for (size_t i = 0; i < 3; ++i)
        if (indentChars[i] != 0)
            *points[i] = std::clamp(indentChars[i] * u, -kMaxIndent, kMaxIndent);
}

}
