#pragma once
// Walks over a story's block list in document order: paragraphs, and the blocks of table
// cells row by row and cell by cell. Callers start with an empty prefix at depth 0; the
// walks push and pop indices on the prefix and leave it as they found it. A walk called at
// a depth above the table limit does nothing, so content nested deeper is skipped.

#include "engine/doc/block_list.h"
#include "engine/doc/pos.h"

#include <cstdint>
#include <vector>

namespace vellomar::doc::text_walk {

// Appends the path of every paragraph of the list.
void walk(BlockList const& blocks, Path& prefix, std::vector<Path>& out, int depth);

// As walk, limited to the paragraphs from `from` to `to`, both included. A table's path
// as `from` takes in the paragraphs inside it; as `to` it leaves them out.
void walk_between(
    BlockList const& blocks, Path& prefix, std::vector<Path>& out, int depth, Path const& from, Path const& to);

// The number of paragraphs walk would list.
uint64_t count_paragraphs(BlockList const& blocks, int depth);

}
