#pragma once
// Walks over a story's block list that gather its text and count its words, and the
// stories an inline object leads to. Like the path walks (engine/doc/root/text_walk.h)
// they descend at most the table depth limit; content nested deeper is skipped.

#include "engine/doc/block_list.h"
#include "engine/doc/para/inline_object.h"
#include "engine/doc/root/part.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vellomar::doc {

struct Counters;
struct Numbering;
struct StyleSheet;

// The view of a story's text: each paragraph's plain text, its shown text, or its final
// text (as it reads once every tracked deletion is accepted).
enum class TextView : uint8_t { Plain, Shown, Final };

}

namespace vellomar::doc::text_walk {

// Appends each paragraph's text and a line feed; a table appends one line per row, its
// cells joined by tabs, with each cell's line feeds turned into spaces (trailing ones
// dropped).
void text_of(BlockList const& blocks, std::string& out, int depth, TextView view);

// The words of the story, list labels included. Counting labels advances the counters, so
// the count depends on their state when the walk starts. Saturates.
uint64_t story_word_count_of(
    BlockList const& blocks, Numbering const& numbering, StyleSheet const& styles, Counters& counters, int depth);

// The stories an object shows, each with the kinds of part to look for it among: a note
// reference's note, a shape's or group's text boxes.
std::vector<std::pair<uint32_t, std::vector<PartKind>>> notes_and_boxes(InlineObject const& object);

}
