#include "engine/doc/root/block.h"

#include "engine/base/cow.h"
#include "engine/doc/root/compare.h"
#include "engine/doc/root/part.h"

#include <algorithm>

namespace vellomar::doc {

BlockPtr para_block(Paragraph paragraph) { return std::make_shared<Block const>(std::move(paragraph)); }

BlockPtr table_block(Table table) { return std::make_shared<Block const>(std::move(table)); }

Block& make_mut(BlockPtr& slot) { return base::make_mut(slot); }

bool operator==(Cell const& a, Cell const& b)
{
    return a.props == b.props && a.controls == b.controls && same_blocks(a.blocks, b.blocks);
}

bool TextBody::is_default() const
{
    return vert == TextVert::Horz && anchor == VAlign::Top && !next && !inset && !autoFit && !autoColor;
}

std::array<float, 4> TextBody::insets_pt() const
{
    if (!inset)
        return { 7.2f, 3.6f, 7.2f, 3.6f };
    // 20,116,800 EMU is 1,584 pt, the largest inset a text box can have.
    constexpr uint32_t kMaxInsetEmu = 20'116'800;
    std::array<float, 4> out {};
    for (size_t i = 0; i < 4; ++i)
        out[i] = float(std::min((*inset)[i], kMaxInsetEmu)) / 12700.0f;
    return out;
}

namespace parts {

    std::optional<uint32_t> free_id(std::optional<uint32_t> largest, std::vector<uint32_t> ids, uint32_t start)
    {
        if (!largest)
            return start;
        if (*largest < UINT32_MAX)
            return std::max(start, *largest + 1);
        std::erase_if(ids, [start](uint32_t id) { return id < start; });
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        uint64_t candidate = start;
        for (uint32_t id : ids) {
            if (id > candidate)
                break;
            if (id == candidate)
                ++candidate;
        }
        if (candidate > UINT32_MAX)
            return std::nullopt;
        return uint32_t(candidate);
    }

}

}
