#pragma once
// Everything the range walks, copies and measures read or change of an inline object,
// in one place: the content-control and bookmark markers, the text an object stands for,
// the text-box stories it shows, its equation and the texts its size estimate counts.
// Objects are still held in their JSON form; these functions read that form and answer
// nothing (or the default) for what is missing or mistyped.

#include "engine/doc/controls/content_control.h"
#include "engine/doc/para/inline_object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc::markers {

bool is_control_start(InlineObject const& object);
bool is_control_end(InlineObject const& object);
// A start or an end of a content control.
bool is_control_marker(InlineObject const& object);

// A copy of the control a control-start marker carries; the default control for any
// other object or a control that cannot be read.
ContentControl start_control(InlineObject const& object);
// Whether the object is a control start whose control encloses whole paragraphs.
bool starts_block_control(InlineObject const& object);
// Lets `edit` change the control of a control-start marker; false, with nothing changed,
// for any other object or a control that cannot be read.
bool edit_start_control(InlineObject& object, std::function<void(ContentControl&)> const& edit);

// A bookmark start's name.
std::optional<std::string_view> bookmark_start_name(InlineObject const& object);

// The text the object stands for in plain text: a field's result, an equation's linear
// text, a ruby's base, a tab for a positional tab, an opaque object's text; empty for
// every other kind.
std::string_view plain_text(InlineObject const& object);

// The text-box stories a shape or a group's members show.
std::vector<uint32_t> text_boxes(InlineObject const& object);
// Points every text-box story reference found in `map` at its new id; whether any changed.
bool repoint_text_boxes(InlineObject& object, std::function<std::optional<uint32_t>(uint32_t)> const& map);

// A permission-range start's or end's id.
std::optional<uint32_t> perm_id(InlineObject const& object);

// An equation's linear text and display flag.
struct EquationText {
    std::string_view linear;
    bool display = false;
};
std::optional<EquationText> equation(InlineObject const& object);

// The size estimate of one object beyond the fixed share every object has, and whether it
// shows a text-box story. A group counts a member share for each member and then each
// member's own estimate. An equation's tree is measured by `tree_bytes`, which gets the
// tree in its JSON form.
struct ObjectCost {
    uint64_t bytes = 0;
    bool shows_text_box = false;
};
using TreeBytes = std::function<uint64_t(nlohmann::json const& tree)>;
ObjectCost object_cost(InlineObject const& object, TreeBytes const& tree_bytes);

}
