#pragma once
// Content comparison that makes use of sharing: two lists of shared blocks are equal
// element by element, and an element that is the very same shared block on both sides is
// equal without being read. So comparing a document with a copy after a small edit costs
// little more than walking the lists of block pointers.

#include "engine/doc/block_list.h"
#include "engine/doc/controls/building_block.h"
#include "engine/doc/root/byte_store.h"
#include "engine/doc/root/part.h"

#include <vector>

namespace vellomar::doc {

bool same_block(BlockPtr const& a, BlockPtr const& b);
bool same_blocks(BlockList const& a, BlockList const& b);
bool same_optional_blocks(std::optional<BlockList> const& a, std::optional<BlockList> const& b);
bool same_parts(PartMap const& a, PartMap const& b);
bool same_bytes(ByteStore const& a, ByteStore const& b);
bool same_glossary(std::vector<BuildingBlock> const& a, std::vector<BuildingBlock> const& b);
bool same_separators(NoteSeparators const& a, NoteSeparators const& b);

}
