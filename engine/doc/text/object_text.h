#pragma once
// What the text rules read of an inline object: its kind, the text it stands for in plain
// text, the text-box stories it shows and the data of field markers. Objects are held as
// their JSON form until the inline-object model replaces it; these read that form ("type"
// tag first, as a name or as its number) and answer nothing for what is missing.

#include "engine/doc/para/inline_object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

enum class ObjectKind : uint8_t {
    Image,
    Graphic,
    Shape,
    Group,
    Field,
    FieldStart,
    FieldEnd,
    ControlStart,
    ControlEnd,
    NoteRef,
    BookmarkStart,
    BookmarkEnd,
    CommentStart,
    CommentEnd,
    PermStart,
    PermEnd,
    Equation,
    Ruby,
    PositionalTab,
    Opaque,
};

std::optional<ObjectKind> object_kind(InlineObject const& object);
// The same for an object's JSON form, such as a group member's.
std::optional<ObjectKind> json_object_kind(nlohmann::json const& value);
// A field's result, an equation's linear text, a ruby's base, a tab for a positional tab,
// an opaque object's text; empty for every other kind.
std::string_view object_plain_text(InlineObject const& object);
// A shape's text-box story, or those of a group's members in member order; empty for
// every other kind.
std::vector<uint32_t> object_text_boxes(InlineObject const& object);
// A note reference's note id.
std::optional<uint32_t> object_note_id(InlineObject const& object);
// The comment id of a comment-range start.
std::optional<uint32_t> object_comment_start(InlineObject const& object);
// A field start's instruction and locked flag.
std::string object_instr(InlineObject const& object);
bool object_locked(InlineObject const& object);

// The member `key` of a JSON object as an unsigned 32-bit number, whether the value tree
// holds it signed or unsigned; nothing for anything else.
std::optional<uint32_t> json_u32(nlohmann::json const& value, char const* key);

}
