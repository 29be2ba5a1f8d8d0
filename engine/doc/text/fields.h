#pragma once
// Pairing the field start and end markers of a story into field ranges. Each block list
// (the story's own, each table cell's) pairs its markers on a stack of its own; markers
// left without a partner are reported for the caller to repair.

#include "engine/doc/block_list.h"
#include "engine/doc/pos.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vellomar::doc::fields {

struct FieldRange {
    std::string instr;
    bool locked = false;
    Pos start; // the start marker's placeholder
    Pos end; // the end marker's placeholder
    uint64_t depth = 0; // fields still open around it when it closed; 0 for an outermost field

    bool operator==(FieldRange const&) const = default;
};

struct Scan {
    std::vector<FieldRange> ranges;
    // Markers without a partner: paragraph path and the placeholder's byte offset.
    std::vector<std::pair<Path, uint64_t>> unmatched;

    bool operator==(Scan const&) const = default;
};

void scan(StoryRef story, BlockList const& blocks, Path& prefix, int depth, Scan& out);
// The scan of a whole story, ranges sorted by their start; unmatched markers keep their order.
Scan scan_story(StoryRef story, BlockList const& blocks);

}
