#pragma once
// The root of the document model: the body story, the secondary stories (parts), the
// last section's properties, styles and list definitions, review records, settings and
// properties, note separators, the glossary and two byte stores, plus a media index and
// kept source markup that are never saved.
//
// Positions address text through a story, a path through nested tables and a byte
// offset (pos.h). Read-only lookups answer nothing for what does not exist; lookups for
// change answer a DocError and first make every block on their way private to this
// document (copy on write), so a change never shows through a copy. A copy of a Document
// shares every block, the style sheet, the numbering and the byte buffers it did not
// change.

#include "engine/doc/controls/building_block.h"
#include "engine/doc/controls/control_wrap.h"
#include "engine/doc/controls/review.h"
#include "engine/doc/doc_error.h"
#include "engine/doc/pos.h"
#include "engine/doc/props/section_props.h"
#include "engine/doc/root/block.h"
#include "engine/doc/root/byte_store.h"
#include "engine/doc/root/media.h"
#include "engine/doc/root/part.h"
#include "engine/doc/section/settings.h"
#include "engine/doc/styles/style_sheet.h"

#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

// Source markup that format readers keep for round trips; its model is the kept-markup
// area's. A document read from JSON never has any.
struct KeptXml;

// One section of the body: the index of its last body block and its properties.
struct SectionEntry {
    uint32_t last = 0;
    SectionProps const* props = nullptr;
};

class Document {
public:
    BlockList body;
    SectionProps lastSection;
    PartMap parts;
    std::shared_ptr<StyleSheet const> styles;
    std::shared_ptr<Numbering const> numbering;
    CommentMap comments;
    std::vector<Revision> revisions;
    Settings settings;
    CoreProps core;
    std::vector<Source> sources;
    std::vector<CustomProp> customProps;
    NoteSeparators footnoteSeparators;
    NoteSeparators endnoteSeparators;
    ByteStore media;
    ByteStore passthrough;
    std::vector<BuildingBlock> glossary;
    MediaIndex mediaIndex;
    std::shared_ptr<KeptXml const> kept;

    // A new document: one empty paragraph, the built-in style sheet, the default section
    // properties and settings, everything else empty.
    Document();
    // One paragraph per line of `text` (split at line feeds, trailing carriage returns
    // removed).
    static Document from_text(std::string_view text);

    // Every story gets a paragraph a caret can stand in: the body does not end with a
    // table, no top-level table cell is empty or ends with a table, no part is empty.
    void ensure_nonempty();

    // Paragraphs of the body, those in table cells included.
    uint64_t paragraph_count() const;

    // ---- Read-only lookups: nothing when the story, path or block does not exist. ----
    BlockList const* story(StoryRef story) const;
    Block const* block(StoryRef story, Path const& path) const;
    Paragraph const* para(StoryRef story, Path const& path) const;
    Paragraph const* para_at(Pos const& pos) const { return para(pos.story, pos.path); }
    Table const* table(StoryRef story, Path const& path) const;
    // The block list that holds the path's last block (its index is not checked).
    BlockList const* container(StoryRef story, Path const& path) const;

    // ---- Lookups for change. ----
    std::expected<BlockList*, DocError> container_mut(StoryRef story, Path const& path);
    std::expected<Paragraph*, DocError> para_mut(StoryRef story, Path const& path);
    std::expected<Table*, DocError> table_mut(StoryRef story, Path const& path);
    StyleSheet& styles_mut();
    Numbering& numbering_mut();

    // ---- Navigation. ----
    Pos clamp(Pos const& pos) const;
    Pos start_of(StoryRef story) const;
    Pos end_of(StoryRef story) const;
    std::optional<Path> next_para(StoryRef story, Path const& path) const;
    std::optional<Path> prev_para(StoryRef story, Path const& path) const;
    // The paths of every paragraph of the story in document order (tables nested deeper
    // than the walk limit are not entered); empty for a missing part.
    std::vector<Path> para_paths(StoryRef story) const;
    // The paragraphs from the earlier to the later position, both included, when both lie
    // in the same story.
    std::vector<Path> paths_between(Pos const& a, Pos const& b) const;

    // ---- Sections. ----
    std::vector<SectionEntry> sections() const;
    size_t section_index_of(uint32_t block) const;
    // The properties of the section that holds the body block, for change.
    SectionProps& section_mut(uint32_t block);
    // Joins the section ending at `block` with the following one; false when that block is
    // no paragraph with a section break.
    bool remove_section_break(uint32_t block);

    // ---- Parts. ----
    std::expected<uint32_t, DocError> try_add_part(PartKind kind, BlockList blocks);
    // As try_add_part; 0 (never a part id) when no id is free.
    uint32_t add_part(PartKind kind, BlockList blocks);

    // ---- Media and custom properties. ----
    // The name under which the content is stored: an existing name for the same bytes, or
    // a new "image<N>.<extension>".
    std::string add_media(Bytes bytes, std::string_view extension);
    std::optional<std::string> custom_prop(std::string_view name) const;
    void set_custom_prop(std::string_view name, std::string_view value);
    bool remove_custom_prop(std::string_view name);

    // Whether both documents have the same content; the media index and kept markup are
    // not compared.
    bool same_content(Document const& other) const;
};

}
