#pragma once
// The eight named WordArt styles, each a complete set of text effects coloured from the
// document's theme colours.

#include "engine/doc/drawing/text_effects.h"

#include <optional>
#include <span>
#include <string_view>

namespace vellomar::doc {

// The effects of the named style (exact case), coloured from `palette`: the theme colours
// in scheme order (dark 1, light 1, dark 2, light 2, accents 1 to 6, hyperlink, followed
// hyperlink). An index the palette is too short for takes the colour of a new document's
// theme. Nothing for a name that is not a style.
std::optional<TextEffects> art_style(std::string_view name, std::span<Rgb const> palette);

}
