#pragma once
// The editable description of a SmartArt diagram: a layout, an outline of text items with
// levels and optional own colours, and a colour style. It draws nothing itself; the
// outline arithmetic here (parents, the items under an item, the accent of an item's
// shape) is what the drawing and the commands share.

#include "engine/doc/props/color.h"

#include "engine/doc/props/enum_names.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomar::doc {

enum class SmartArtLayout : uint8_t { BasicList, Process, Cycle, Hierarchy, Pyramid, Radial, Matrix, Venn };
enum class SmartArtColors : uint8_t { Accent1, Accent2, Accent3, Accent4, Accent5, Accent6, Colorful };

template <> struct EnumNames<SmartArtLayout> {
    static constexpr std::array<std::string_view, 8> names { "basicList", "process", "cycle", "hierarchy", "pyramid",
        "radial", "matrix", "venn" };
};
template <> struct EnumNames<SmartArtColors> {
    static constexpr std::array<std::string_view, 7> names { "accent1", "accent2", "accent3", "accent4", "accent5",
        "accent6", "colorful" };
};

// The display label ("Basic Process", "Accent 3", ...).
std::string_view label(SmartArtLayout layout);
std::string_view label(SmartArtColors colors);

// The layout or colour style that `id` names, with White_Space, "-" and "_" removed and
// ASCII case ignored, by name or by label; "list" is also the basic list.
std::optional<SmartArtLayout> smart_art_layout_from_id(std::string_view id);
std::optional<SmartArtColors> smart_art_colors_from_id(std::string_view id);

struct SmartArtItem {
    std::string text;
    uint8_t level = 0; // outline depth, 0 at the top
    std::optional<Rgb> color; // absent: the colour style's colour

    bool operator==(SmartArtItem const&) const = default;
};

struct SmartArtSpec {
    SmartArtLayout layout = SmartArtLayout::BasicList;
    std::vector<SmartArtItem> items;
    SmartArtColors colors = SmartArtColors::Accent1;

    static constexpr size_t kMaxItems = 100;
    static constexpr uint8_t kMaxLevel = 7;

    // What a new diagram of the layout starts with.
    static SmartArtSpec sample(SmartArtLayout layout);
    // At most 100 items; the first at level 0, each later one at most one deeper than the
    // one before it and at most 7; texts cleaned.
    void sanitize();
    static SmartArtSpec sanitized(SmartArtSpec spec);

    // The parent of each item: the last item before it on the way down, none at the top.
    std::vector<std::optional<size_t>> parents() const;
    // The half-open range of items under item `index`; (0, 0) when there is no such item.
    std::pair<size_t, size_t> descendants(size_t index) const;
    // The theme accent (1 to 6) of the shape of item `index` under the colour style; none
    // when there is no such item or its text is drawn inside another item's shape.
    std::optional<uint8_t> style_accent(size_t index) const;

    bool operator==(SmartArtSpec const&) const = default;
};

namespace smart_art {

    // An item text: leading White_Space and controls skipped, then at most 255 characters
    // with controls turned into spaces, and White_Space trimmed from the end. Characters
    // are Unicode scalar values.
    std::string clean_text(std::string_view text);

}

}
