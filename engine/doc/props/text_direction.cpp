#include "engine/doc/props/text_direction.h"

#include <array>

namespace vellomar::doc::text_direction {

TextDirection from_ooxml(std::string_view word)
{
    // The "V" forms rotate East Asian characters upright but flow the lines the same way.
    static constexpr std::array<std::string_view, 6> down { "tbRl", "rl", "tbRlV", "rlV", "tbLrV", "lrV" };
    static constexpr std::array<std::string_view, 2> up { "btLr", "lr" };
    for (auto w : down)
        if (w == word)
            return TextDirection::Down;
    for (auto w : up)
        if (w == word)
            return TextDirection::Up;
    return TextDirection::Horizontal;
}

std::string_view ooxml(TextDirection value)
{
    switch (value) {
    case TextDirection::Horizontal:
        return "lrTb";
    case TextDirection::Down:
        return "tbRl";
    case TextDirection::Up:
        return "btLr";
    }
    return "lrTb";
}

}
