#pragma once
// Rewriting the references of content that moves from one document into another. The
// adoption that moves the content builds the translation tables once, then hands every
// incoming block to Relink::block, which rewrites in place what the content names of its
// source document: styles, list instances, media, notes, comments, permission ranges,
// tracked-change records and text-box stories.

#include "engine/doc/root/block.h"
#include "engine/doc/root/part.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vellomar::doc {

struct Relink {
    using TextMap = std::map<std::string, std::string, std::less<>>;
    using IdMap = std::map<uint32_t, uint32_t>;

    TextMap media;
    IdMap numbering;
    IdMap notes;
    IdMap comments;
    // The incoming document's parts as they were before any relinking, borrowed: a shape
    // keeps its story only when it names one of their text boxes. Stories are re-pointed
    // by the adoption when it copies them; here references to stories that do not come
    // along are cleared. Absent: no text box comes along.
    PartMap const* incoming_boxes = nullptr;
    TextMap styles;
    // The paragraph style of incoming paragraphs that name none.
    std::optional<std::string> default_style;
    uint32_t perm_shift = 0;
    uint32_t rev_shift = 0;
    // Revision ids from this one on are not carried over.
    uint32_t rev_end = 0;

    // Rewrites every reference in the block and in everything nested in it; nested blocks
    // are made private first. Every paragraph takes a fresh edit stamp.
    void block(Block& block) const;
    // Replaces the style by its mapped id when the map has it.
    static void style(TextMap const& styles, std::optional<std::string>& style);
    // `depth` counts the groups above the object, 0 for an object of a paragraph.
    void object(InlineObject& object, uint32_t depth) const;

private:
    std::optional<uint32_t> window(uint32_t rev) const;
    void paragraph(Paragraph& p) const;
    void para_props(ParaProps& props) const;
    void char_props(CharProps& props) const;
    void table(Table& t) const;
    void object_value(nlohmann::json& value, uint32_t depth) const;
};

}
