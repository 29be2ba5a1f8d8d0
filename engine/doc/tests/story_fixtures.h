#pragma once
// Small builders for documents whose paragraphs hold inline objects: shapes with text
// boxes, groups, note references and markers, in their JSON form.

#include "document_test_util.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc::testing {

using Json = nlohmann::json;

inline Json shape(std::optional<uint32_t> story, std::optional<uint32_t> id = std::nullopt, float w = 10, float h = 20)
{
    Json out { { "type", "shape" }, { "w", w }, { "h", h } };
    if (story)
        out["story"] = *story;
    if (id)
        out["extra"] = { { "id", *id } };
    return out;
}

// Members at (0, 0) in a children space as large as the group, so their rectangles keep
// their own sizes.
inline Json group(std::vector<Json> members, float w = 100, float h = 100)
{
    Json children = Json::array();
    for (auto& m : members)
        children.push_back({ { "x", 0 }, { "y", 0 }, { "obj", std::move(m) } });
    return { { "type", "group" }, { "w", w }, { "h", h }, { "ch_w", w }, { "ch_h", h }, { "children", children } };
}

inline Json note(uint32_t id, char const* kind = "footnote")
{
    return { { "type", "noteRef" }, { "id", id }, { "kind", kind } };
}
inline Json marker(char const* type) { return { { "type", type } }; }
inline Json perm_start(uint32_t id, std::string group = {})
{
    return { { "type", "permStart" }, { "id", id }, { "group", group }, { "editor", "" } };
}
inline Json perm_end(uint32_t id) { return { { "type", "permEnd" }, { "id", id } }; }

// A paragraph of the pieces in order: a JSON string is text, anything else an object.
inline Paragraph mixed(std::vector<Json> const& pieces, CharProps const& props = {})
{
    Paragraph p;
    for (auto const& piece : pieces) {
        if (piece.is_string())
            (void)p.insert_text(p.text.size(), piece.get<std::string>(), props);
        else
            (void)p.insert_object(p.text.size(), InlineObject { piece }, props);
    }
    return p;
}

inline BlockPtr block_of(std::vector<Json> const& pieces) { return para_block(mixed(pieces)); }

inline Part part_of(PartKind kind, BlockList blocks, std::optional<uint32_t> next = std::nullopt)
{
    Part part;
    part.kind = kind;
    part.blocks = std::move(blocks);
    part.body.next = next;
    return part;
}

}
