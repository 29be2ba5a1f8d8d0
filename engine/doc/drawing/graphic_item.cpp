#include "engine/doc/drawing/graphic_item.h"

#include <algorithm>
#include <cmath>

namespace vellomar::doc {

namespace {

    bool finite(std::initializer_list<float> values)
    {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    }

    bool finite_rect(std::array<float, 4> const& r) { return finite({ r[0], r[1], r[2], r[3] }); }

    // The segments that drawing would use, without those it would skip: a Move that is not
    // finite leaves no current point, so what follows it up to the next Move goes too.
    void keep_finite_segs(std::vector<PathSeg>& segs)
    {
        bool skipping = false;
        std::erase_if(segs, [&](PathSeg const& seg) {
            if (std::holds_alternative<PathSegMove>(seg))
                skipping = !seg.is_finite();
            return skipping || !seg.is_finite();
        });
    }

    bool keep(GraphicItem& item)
    {
        if (auto* shape = std::get_if<ShapeItem>(&item))
            return finite_rect(shape->rect) && std::isfinite(shape->stroke_width);
        if (auto* path = std::get_if<PathItem>(&item)) {
            if (!std::isfinite(path->stroke_width))
                return false;
            keep_finite_segs(path->segs);
            return !path->segs.empty();
        }
        if (auto* text = std::get_if<TextItem>(&item))
            return finite_rect(text->rect) && std::isfinite(text->size);
        return finite_rect(std::get<ImageItem>(item).rect);
    }

}

bool PathSeg::is_finite() const
{
    return std::visit(
        [](auto const& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, PathSegCubic>)
                return finite({ s.x1, s.y1, s.x2, s.y2, s.x, s.y });
            else if constexpr (std::is_same_v<S, PathSegClose>)
                return true;
            else
                return finite({ s.x, s.y });
        },
        static_cast<variant const&>(*this));
}

std::vector<GraphicItem> finite_items(std::vector<GraphicItem> items)
{
    std::erase_if(items, [](GraphicItem& item) { return !keep(item); });
    return items;
}

}
