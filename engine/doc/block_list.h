#pragma once
// The shared block list that holds every story's text: the body, each part, each table
// cell, each note separator and each glossary entry. Elements are reference-counted and
// never changed while shared: copying a list copies pointers, and an edit first takes a
// private copy of a block that another holder still refers to (copy on write).

#include <memory>
#include <vector>

namespace vellomar::doc {

struct Block;
using BlockPtr = std::shared_ptr<Block const>;
using BlockList = std::vector<BlockPtr>;

}
