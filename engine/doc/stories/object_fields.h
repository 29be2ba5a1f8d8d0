#pragma once
// What the story primitives read and change of inline objects held in their JSON form:
// drawing ids of shapes, the members of groups with their rectangles, the kind of a note
// reference and the fields of permission markers. Missing or mistyped members read as
// absent.

#include "engine/doc/para/inline_kinds.h"
#include "engine/doc/para/inline_object.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc::object_fields {

// A shape's drawing id (`extra.id`).
std::optional<uint32_t> shape_id(nlohmann::json const& object);

// The member objects of a group in member order; empty for any other object.
std::vector<nlohmann::json const*> group_members(nlohmann::json const& group);
std::vector<nlohmann::json*> group_members_mut(nlohmann::json& group);

// x, y, width, height in points.
using Rect = std::array<float, 4>;

// The rectangles of a group's pictures, drawings and shapes when the group is laid out at
// (x, y) with the box size (w, h), each with its member object, in member order (the first
// 1,000 members only); empty for any other object.
std::vector<std::pair<Rect, nlohmann::json const*>> group_rects(
    nlohmann::json const& group, float x, float y, float w, float h);

// A shape's or group's own size (`w`, `h`); non-numbers read as 0.
std::pair<float, float> size_of(nlohmann::json const& object);

// The story a shape shows, when the object is a shape with one.
std::optional<uint32_t> shape_story(nlohmann::json const& object);

// A note reference's kind; footnote when absent.
NoteKind note_kind(nlohmann::json const& object);
void set_note_kind(nlohmann::json& object, NoteKind kind);

// A text member; empty when absent.
std::string text_of(nlohmann::json const& object, char const* key);

}
