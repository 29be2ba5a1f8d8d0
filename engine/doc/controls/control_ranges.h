#pragma once
// Content controls over block lists. A control opens at a control-start marker in a
// paragraph or at an entry of a table's wrapper, and closes at a control-end marker or at
// a unit of a table's close count; starts and ends carry no shared identifier, so which
// end closes which start follows from their order alone. These walks turn a block list
// into its control events, pair them by nesting, list the inline ranges of a story, visit
// every control, find the markers and wrapper entries without a partner, and repair a
// copied block list so that it holds none.
//
// Tables nested more than 16 levels below the list walked take no part: their controls
// are neither listed, visited nor repaired.

#include "engine/doc/block_list.h"
#include "engine/doc/controls/content_control.h"
#include "engine/doc/para/inline_object.h"
#include "engine/doc/pos.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vellomar::doc {

struct Block;

}

namespace vellomar::doc::control {

// The deepest table level whose cells the walks still enter.
inline constexpr int kMaxControlDepth = 16;
// A table's close count takes part as at most this many ends.
inline constexpr uint32_t kMaxCloseEnds = 10'000;

// One event of a block list. It refers to the blocks it was built from and is valid only
// while they are unchanged.
struct ControlEvent {
    enum class Kind : uint8_t { BlockStart, InlineStart, End };

    Kind kind = Kind::End;
    uint32_t block = 0; // index of the block in the list
    // The marker's byte offset: always for an inline start, for an end only when it is a
    // control-end marker (an end from a table's close count has none).
    std::optional<uint64_t> offset;
    ContentControl const* wrapped = nullptr; // a block start: the wrapper's entry
    InlineObject const* marker = nullptr; // an inline start: the control-start marker

    bool is_start() const { return kind != Kind::End; }
};

// The control an event opens: a copy of the wrapper's entry or of the marker's control;
// the default control for an end.
ContentControl event_control(ControlEvent const& event);

struct EventPair {
    size_t start = 0; // index of the start event
    size_t end = 0; // index of the end event
    uint32_t depth = 0; // starts still open around this one when it closed
    bool operator==(EventPair const&) const = default;
};

struct Pairing {
    std::vector<EventPair> pairs; // in the order of their end events
    std::vector<size_t> unmatched; // ascending
};

// The events of the list's own level in document order; the cells of its tables are not
// entered.
std::vector<ControlEvent> control_events(BlockList const& blocks);
std::vector<ControlEvent> control_events(std::span<Block const> blocks);

// Pairs purely by order: an end closes the most recently opened start that is still open,
// whatever the kinds of the two.
Pairing pair_events(std::span<ControlEvent const> events);

// The inline range of one content control in one story.
struct ControlRange {
    ContentControl control;
    Pos start; // the control-start marker
    Pos end; // the control-end marker; same story, perhaps a later paragraph
    uint32_t depth = 0;

    // Just past the start marker.
    Pos content_start() const;
    // Whether the position lies inside the content: from just past the start marker up to
    // and including the position of the end marker.
    bool contains(Pos const& pos) const;

    bool operator==(ControlRange const&) const = default;
};

// Appends the ranges of the list, in the order of their end markers, then those found in
// the cells of its tables, table by table, row by row, cell by cell. `path` leads to the
// list (empty for a story's own list) and is as it was on return; `depth` is the list's
// table level (0 for a story's own list).
void scan(StoryRef story, BlockList const& blocks, Path& path, int depth, std::vector<ControlRange>& out);

// Calls `visit` once for every control that opens in the list, at any table level down to
// the limit: a table's wrapper entries, then per row the row's entries and per cell the
// cell's entries followed by the controls of the cell's blocks; a paragraph's control-start
// markers in object order.
using ControlVisit = std::function<void(ContentControl const&)>;
void walk_controls(BlockList const& blocks, ControlVisit const& visit);

// A control marker without a partner: the paragraph's path and the marker's offset.
struct InlineOrphan {
    Path path;
    uint64_t offset = 0;
    bool operator==(InlineOrphan const&) const = default;
};

// A wrapper entry without a partner: the table's path and, when `opening`, the index of the
// entry in its open list; otherwise (index 0) one unit of its close count.
struct BlockOrphan {
    Path path;
    uint32_t index = 0;
    bool opening = false;
    bool operator==(BlockOrphan const&) const = default;
};

// Appends the unpaired markers and wrapper entries of the list and of the cells of its
// tables. `path` and `depth` as for scan.
void orphans(BlockList const& blocks, Path& path, int depth, std::vector<InlineOrphan>& inline_orphans,
    std::vector<BlockOrphan>& block_orphans);

// Removes every unpaired control marker and wrapper entry from blocks the caller owns,
// leaving everything else as it was. A list without any is not touched.
void balance_blocks(std::vector<Block>& blocks);

}
