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
#include "engine/doc/controls/control_ranges.h"
#include "engine/doc/controls/control_wrap.h"
#include "engine/doc/controls/review.h"
#include "engine/doc/doc_error.h"
#include "engine/doc/kept/kept.h"
#include "engine/doc/para/inline_kinds.h"
#include "engine/doc/pos.h"
#include "engine/doc/props/section_props.h"
#include "engine/doc/root/block.h"
#include "engine/doc/root/byte_store.h"
#include "engine/doc/root/media.h"
#include "engine/doc/root/part.h"
#include "engine/doc/root/perm_range.h"
#include "engine/doc/section/settings.h"
#include "engine/doc/styles/style_sheet.h"
#include "engine/doc/text/story_text.h"

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vellomar::doc {

namespace fields {
    struct FieldRange;
}
struct Fragment;

// The stories an inline object refers to, each with the kinds of part it may name.
using StoryRefs = std::vector<std::pair<uint32_t, std::vector<PartKind>>>;
using ReferenceFinder = std::function<StoryRefs(InlineObject const&)>;
// The chains of linked text boxes, each head first.
using TextBoxChains = std::vector<std::vector<uint32_t>>;
// Width and height of the shape that shows a text box, in the shape's own units.
using TextBoxSizes = std::map<uint32_t, std::pair<float, float>>;
using ObjectWant = std::function<bool(InlineObject const&)>;
using ObjectVisit = std::function<void(InlineObject&)>;
// (top-level body block, paragraph, object index) -> whether to enter the object's text boxes.
using BlockObjectVisit = std::function<bool(size_t, Paragraph const&, size_t)>;

// A bookmark's name and the position of its start marker.
struct BookmarkEntry {
    std::string name;
    Pos pos;
    bool operator==(BookmarkEntry const&) const = default;
};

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
    // Source markup that format readers keep for round trips (engine/doc/kept); a document
    // read from JSON never has any.
    Kept kept;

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

    // ---- Text (defined with the text rules in engine/doc/text). ----
    // A story's text in the view: paragraphs end with a line feed, table rows are lines of
    // tab-joined cells, and the one line feed at the very end is dropped. Empty for a
    // missing part. Notes, comments and text boxes are stories of their own.
    std::string story_text(StoryRef story, TextView view) const;
    std::string plain_text(StoryRef story) const { return story_text(story, TextView::Plain); }
    std::string final_text(StoryRef story) const { return story_text(story, TextView::Final); }
    // Words of a story with its list labels, counted with fresh list counters.
    uint64_t story_word_count(StoryRef story) const;
    uint64_t word_count() const { return story_word_count(StoryRef::body()); }
    // The footnote or endnote options in force for a section: its own settings over the
    // document's, clamped to what the kind allows.
    NoteOptions note_options(SectionProps const& section, NoteKind kind) const;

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

    // Files the markup a reader kept under edit stamps and table ordinals under the
    // fingerprints of the content it belongs to, drops what cannot be tied to content
    // unambiguously, and records the stories and comments as read. Nothing without a store.
    void seal_kept();

    // ---- Stories and text boxes (defined in engine/doc/stories). ----
    // The roots, then breadth first every part their objects lead to, each once.
    std::vector<StoryRef> reachable(std::vector<StoryRef> roots, ReferenceFinder const& refs) const;
    // The body and the notes and text boxes it reaches: what word counts count.
    std::vector<StoryRef> counted_stories() const;
    // The body's stories, then those of the headers and footers that pages show.
    std::vector<StoryRef> shown_stories() const;
    // Footnotes become endnotes, endnotes footnotes, or both swap; the number converted.
    uint64_t convert_notes(bool footnotes, bool endnotes);
    // Copies of the text-box parts the blocks show, nested boxes included.
    static PartMap text_box_parts(PartMap const& parts, BlockList const& blocks);
    TextBoxChains text_box_chains() const;
    std::optional<std::vector<uint32_t>> text_box_chain(uint32_t id) const;
    TextBoxSizes text_box_sizes(std::set<uint32_t> const& ids) const;
    // Just after the object that shows the text box.
    std::optional<Pos> text_box_anchor(uint32_t id) const;
    // Removes the text boxes nothing shows; the number removed.
    uint64_t prune_text_boxes();
    std::vector<uint32_t> notes_in_text_box(uint32_t id) const;
    void objects_in_reading_order_by_block(BlockObjectVisit const& visit) const;

    // ---- Objects and markers (defined in engine/doc/stories). ----
    std::expected<Pos, DocError> insert_object(Pos const& pos, InlineObject object, CharProps const& props);
    void objects_mut(ObjectWant const& want, ObjectVisit const& visit);
    // As objects_mut, keeping kept source markup filed under the changed paragraphs.
    void fill_objects(ObjectWant const& want, ObjectVisit const& fill);
    uint32_t next_shape_id() const;
    std::vector<fields::FieldRange> field_ranges(StoryRef story) const;
    // Removes field markers without a partner; the number removed.
    uint64_t balance_field_ranges();
    bool has_unbalanced_field_ranges() const;
    Pos past_field_ends(Pos const& pos) const;
    std::vector<PermRange> perm_ranges() const;
    // Whether any paragraph of the story holds a content-control start.
    bool story_has_controls(StoryRef story) const;

    // ---- Content controls and bookmarks (defined in engine/doc/controls). ----
    // The story's inline control ranges; empty for a part that does not exist.
    std::vector<control::ControlRange> control_ranges(StoryRef story) const;
    // The innermost control whose content holds the position.
    std::optional<control::ControlRange> control_at(Pos const& pos) const;
    // Lets `edit` change the control whose start marker stands exactly at the position; the
    // paragraph takes a fresh edit stamp first. False when the paragraph cannot be taken for
    // change or no control starts there.
    bool control_mut(Pos const& pos, std::function<void(ContentControl&)> const& edit);
    // The plain text of the control's content, its paragraphs joined by line feeds, objects
    // standing for their plain text.
    std::string control_text(control::ControlRange const& range) const;
    // Controls of the body and every part whose content may be edited.
    uint64_t fillable_controls() const;
    // The body's bookmark starts, tables included, in document order.
    std::vector<BookmarkEntry> bookmarks() const;
    // Where typed text goes: past the leading starts, or before the trailing ends, of the
    // block-level controls that wrap the paragraph, so that it lands inside them.
    Pos typing_pos(Pos const& pos) const;
    // Removes the listed markers (from the last to the first) and wrapper entries (higher
    // open indexes of a table first); entries that no longer resolve are skipped. The number
    // removed.
    uint64_t remove_orphans(StoryRef story, std::vector<control::InlineOrphan> inline_orphans,
        std::vector<control::BlockOrphan> block_orphans);

    // ---- Range walks and copies (defined in engine/doc/edit). Positions come in either
    // order; copies share nothing with the document. ----
    // As paths_between, without a last paragraph that the range only touches at offset 0.
    std::vector<Path> para_paths_in(Pos const& a, Pos const& b) const;
    // The table that the range covers exactly, the outermost one first.
    std::optional<Path> whole_table(Pos const& a, Pos const& b) const;
    Fragment copy_range(Pos const& a, Pos const& b) const;
    std::optional<Fragment> copy_block(StoryRef story, Path const& path) const;
    // The cells of the table's rows and grid columns (all inclusive) as one table.
    std::optional<Fragment> copy_table_cells(StoryRef story, Path const& path, uint32_t first_row, uint32_t last_row,
        uint32_t first_col, uint32_t last_col) const;
    Fragment body_fragment() const;

    // ---- Editing primitives (defined in engine/doc/edit). Each changes only the blocks on
    // its path, and a paragraph that changes takes a fresh edit stamp. ----
    using CharChange = std::function<void(CharProps&)>;
    using ParaChange = std::function<void(ParaProps&)>;
    // The position just past the inserted text; placeholders in `text` are dropped.
    std::expected<Pos, DocError> insert_text(Pos const& pos, std::string_view text, CharProps const& props);
    // The start of the new second paragraph.
    std::expected<Pos, DocError> split_paragraph(Pos const& pos);
    std::expected<void, DocError> insert_block(StoryRef story, Path const& path, Block block);
    // The removed block; a story or cell left empty, or ending with a table, gets an empty
    // paragraph.
    std::expected<Block, DocError> remove_block(StoryRef story, Path const& path);
    // Both ends are checked before anything changes, so a failure changes nothing.
    std::expected<void, DocError> format_range(Pos const& a, Pos const& b, CharChange const& change);
    std::expected<void, DocError> format_paragraphs(Pos const& a, Pos const& b, ParaChange const& change);
    // Renames the style in every paragraph that refers to it, or drops the references
    // without a new name; the number of paragraphs changed.
    uint64_t restyle(std::string_view name, std::optional<std::string> const& new_name);
    std::expected<void, DocError> set_story(StoryRef story, BlockList blocks);
    // Merges equal neighbouring runs in every paragraph; every block becomes private.
    void normalize_runs();

    // ---- Range deletion (defined in engine/doc/edit). ----
    // Deletes everything between two positions of one story (in either order) and returns
    // where the caret belongs. End paragraphs in one block list are joined, tables go only
    // whole, and a content-control marker whose partner lies outside the range stays. Both
    // ends are checked before anything changes; a failure met later keeps what was done.
    std::expected<Pos, DocError> delete_range(Pos const& a, Pos const& b);
    // The control markers (paragraph path, placeholder offset) that deleting the ordered
    // range must spare, sorted and without duplicates.
    std::vector<std::pair<Path, uint64_t>> kept_control_markers(Pos const& first, Pos const& last) const;

private:
    // The deletion of a checked, ordered range of more than one paragraph.
    std::expected<Pos, DocError> delete_across(
        Pos const& first, Pos const& last, std::vector<std::pair<Path, uint64_t>> const& kept);

public:
    // Whether both documents have the same content; the media index and kept markup are
    // not compared.
    bool same_content(Document const& other) const;
};

}
