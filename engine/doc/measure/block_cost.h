#pragma once
// The estimated memory size of a block, which the adoption of text boxes charges against
// its byte budget, and whether the block shows a text-box story. Property records count
// the length of their compact JSON form, measured without building the text.

#include "engine/doc/root/block.h"

#include <cstdint>

namespace vellomar::doc::edit {

struct BlockCost {
    uint64_t cost = 0;
    bool holds_text_box = false;
    bool operator==(BlockCost const&) const = default;
};

// Saturates instead of wrapping.
BlockCost block_cost(Block const& block);

}
