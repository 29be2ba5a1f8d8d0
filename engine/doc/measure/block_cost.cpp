#include "engine/doc/measure/block_cost.h"

#include "engine/doc/controls/markers_access.h"
#include "engine/doc/math/math_json.h"
#include "engine/doc/props/char_props_json.h"
#include "engine/doc/props/para_props_json.h"
#include "engine/doc/section/section_json.h"
#include "engine/doc/stories/block_edit.h"

namespace vellomar::doc::edit {

namespace {

    // The shares of the estimate for the records every block, run and object holds.
    constexpr uint64_t kBlockShare = 928;
    constexpr uint64_t kRunShare = 376;
    constexpr uint64_t kObjectShare = 368;

    uint64_t add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
    uint64_t times(uint64_t a, uint64_t n) { return n != 0 && a > UINT64_MAX / n ? UINT64_MAX : a * n; }

    // An equation's tree, read from its JSON form; a tree that does not read counts as
    // the empty one.
    uint64_t tree_bytes(nlohmann::json const& tree)
    {
        auto math = json::from_tree<Math>(tree);
        return math ? math->heap_bytes() : Math {}.heap_bytes();
    }

}

BlockCost block_cost(Block const& block)
{
    BlockCost out { kBlockShare, false };
    each_para(block, [&](Paragraph const& p) {
        uint64_t cost = p.text.size();
        cost = add(cost, times(kRunShare, p.runs.size()));
        cost = add(cost, times(kObjectShare, p.objects.size()));
        for (auto const& object : p.objects) {
            auto const own = markers::object_cost(object, tree_bytes);
            cost = add(cost, own.bytes);
            out.holds_text_box = out.holds_text_box || own.shows_text_box;
        }
        for (auto const& run : p.runs)
            if (!run.props.is_empty())
                cost = add(cost, json::count(run.props));
        cost = add(cost, add(json::count(p.props), json::count(p.mark)));
        if (p.section)
            cost = add(cost, json::count(*p.section));
        out.cost = add(out.cost, cost);
    });
    return out;
}

}
