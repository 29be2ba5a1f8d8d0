#include "engine/doc/props/border.h"

#include <cmath>
#include <utility>

namespace vellomar::doc {

BorderStyle border_style_from_ooxml(std::string_view word)
{
    static constexpr std::pair<std::string_view, BorderStyle> extra[] = {
        { "nil", BorderStyle::None },
        { "dashSmallGap", BorderStyle::Dashed },
        { "dotDotDash", BorderStyle::DotDash },
        { "doubleWave", BorderStyle::Wave },
    };
    for (auto const& [w, style] : extra)
        if (w == word)
            return style;
    return from_spelling<BorderStyle>(word).value_or(BorderStyle::Single);
}

bool Border::visible() const { return style != BorderStyle::None && width > 0; }

bool Borders::any_visible() const
{
    for (auto const* side : { &top, &left, &bottom, &right, &between, &inside_v })
        if (*side && (*side)->visible())
            return true;
    return false;
}

bool Borders::takes_room() const
{
    if (any_visible())
        return true;
    for (auto const* side : { &top, &left, &bottom, &right })
        if (*side && std::isfinite((*side)->space) && (*side)->space > 0)
            return true;
    return false;
}

}
