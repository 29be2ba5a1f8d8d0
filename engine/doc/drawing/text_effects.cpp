#include "engine/doc/drawing/text_effects.h"

#include "engine/doc/drawing/clean.h"

namespace vellomar::doc {

void TextEffects::overlay(TextEffects const& other)
{
    auto take = [](auto& mine, auto const& theirs) {
        if (theirs)
            mine = theirs;
    };
    take(fill, other.fill);
    take(outline, other.outline);
    take(shadow, other.shadow);
    take(glow, other.glow);
    take(reflection, other.reflection);
}

TextEffects TextEffects::sanitized() const
{
    TextEffects out;
    if (fill)
        out.fill = fill->sanitized();
    if (outline)
        out.outline = TextOutline { outline->color, clamp_finite(outline->width, 0.75f, 0, 20),
            clamp_finite(outline->transparency, 0, 0, 100) };
    if (shadow)
        out.shadow = shadow->sanitized();
    if (glow)
        if (Glow clean = glow->sanitized(); clean.size > 0)
            out.glow = clean;
    if (reflection)
        out.reflection = Reflection { clamp_finite(reflection->transparency, 50, 0, 100),
            clamp_finite(reflection->size, 50, 0, 100), clamp_finite(reflection->distance, 0, 0, 100),
            clamp_finite(reflection->blur, 0, 0, 100) };
    return out;
}

}
