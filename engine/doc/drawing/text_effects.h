#pragma once
// The WordArt-style effects that a run of text carries: a fill of the glyphs, an outline,
// a shadow, a glow and a reflection, each optional. Character formatting holds them; laying
// one set of formatting over another lays the effects over each other member by member.

#include "engine/doc/drawing/effects.h"
#include "engine/doc/drawing/text_fill.h"
#include "engine/doc/props/color.h"

#include <optional>

namespace vellomar::doc {

struct TextOutline {
    // Absent: an outline that paints nothing, yet still replaces the outline beneath it
    // when effects are laid over each other.
    std::optional<Rgb> color = Rgb {};
    float width = 0.75f; // points
    float transparency = 0;

    bool operator==(TextOutline const&) const = default;
};

// A mirror image of the text below it that fades out.
struct Reflection {
    float transparency = 50; // where it starts, next to the text
    float size = 50; // percent of the text's height over which it fades out
    float distance = 0; // gap between text and reflection, points
    float blur = 0.5f; // points

    bool operator==(Reflection const&) const = default;
};

struct TextEffects {
    // Absent: the run's own colour paints the glyphs. TextFill::None is different: it
    // leaves them hollow.
    std::optional<TextFill> fill;
    std::optional<TextOutline> outline;
    std::optional<Shadow> shadow;
    std::optional<Glow> glow;
    std::optional<Reflection> reflection;

    // Each member set in `other` replaces this one's whole; members are never merged.
    void overlay(TextEffects const& other);
    bool is_empty() const { return !fill && !outline && !shadow && !glow && !reflection; }
    // A copy with every value in range. A gradient fill without stops and a glow whose
    // size ends at 0 are dropped; every other member that is present stays.
    TextEffects sanitized() const;

    bool operator==(TextEffects const&) const = default;
};

}
